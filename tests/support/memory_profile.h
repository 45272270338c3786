// A Profile held in memory that logs each write, and can run a check of the
// state at that moment, so that tests can tell what was written when; or that
// refuses every write, as a read-only file does; or that cannot be read, as a
// settings file that is a folder.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace orna::testing {

class MemoryProfile : public Profile {
 public:
  std::map<std::string, std::string> values;  // "Section/Key" as written by the test or the code
  std::vector<std::string> writes;            // "Section/Key=value", in order
  std::vector<size_t> batches;                // how many keys each write took, in order
  std::function<void()> onWrite;              // runs before each write is taken
  bool writable = true;                       // false: every write fails and changes nothing
  // The reason and the file name of such a failure.
  static constexpr const char* kRefusal = "Read-only file system";
  static constexpr const char* kFile = "Orna32.ini";
  size_t reads = 0;                           // how many times the profile was read
  std::string unreadable;                     // not empty: why it cannot be read (its values are not given)

  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                        size_t maxChars) override {
    ++reads;
    auto it = values.find(std::string(section) + "/" + std::string(key));
    std::string v = it == values.end() || !unreadable.empty() ? std::string(fallback) : it->second;
    if (v.size() > maxChars) v.resize(maxChars);
    return v;
  }
  std::vector<std::string> GetStrings(std::string_view section, const std::vector<std::string>& keys,
                                      std::string_view fallback, size_t maxChars) override {
    std::vector<std::string> got = Profile::GetStrings(section, keys, fallback, maxChars);
    reads -= keys.size() - 1;  // one read for them all
    return got;
  }
  std::vector<std::string> ReadStrings(std::string_view section, const std::vector<std::string>& keys,
                                       std::string_view fallback, size_t maxChars, std::string& why) override {
    why = unreadable;
    return GetStrings(section, keys, fallback, maxChars);  // the same one read
  }
  std::string Unreadable() override {
    ++reads;
    return unreadable;
  }
  ProfileWrite WriteString(std::string_view section, std::string_view key, std::string_view value) override {
    return WriteStrings({{std::string(section), std::string(key), std::string(value)}});
  }
  ProfileWrite WriteStrings(const std::vector<ProfileValue>& given) override {
    if (onWrite) onWrite();
    if (!writable) return ProfileWrite::Refused(kRefusal, kFile);
    for (const ProfileValue& v : given) {
      std::string k = v.section + "/" + v.key;
      if (v.remove) {
        if (values.erase(k)) writes.push_back(k + " removed");
        continue;
      }
      writes.push_back(k + "=" + v.value);
      values[k] = v.value;
    }
    batches.push_back(given.size());
    return {};
  }
};

}  // namespace orna::testing
