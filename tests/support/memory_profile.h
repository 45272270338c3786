// A Profile held in memory that logs each write, and can run a check of the
// state at that moment, so that tests can tell what was written when; or that
// refuses every write, as a read-only file does.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ports/profile.h"

namespace orna::testing {

class MemoryProfile : public Profile {
 public:
  std::map<std::string, std::string> values;  // "Section/Key" as written by the test or the code
  std::vector<std::string> writes;            // "Section/Key=value", in order
  std::function<void()> onWrite;              // runs before each write is taken
  bool writable = true;                       // false: every write fails and changes nothing

  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                        size_t maxChars) override {
    auto it = values.find(std::string(section) + "/" + std::string(key));
    std::string v = it == values.end() ? std::string(fallback) : it->second;
    if (v.size() > maxChars) v.resize(maxChars);
    return v;
  }
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override {
    if (onWrite) onWrite();
    if (!writable) return false;
    std::string k = std::string(section) + "/" + std::string(key);
    writes.push_back(k + "=" + std::string(value));
    values[k] = std::string(value);
    return true;
  }
  bool RemoveKey(std::string_view section, std::string_view key) override {
    if (onWrite) onWrite();
    if (!writable) return false;
    std::string k = std::string(section) + "/" + std::string(key);
    if (values.erase(k)) writes.push_back(k + " removed");
    return true;
  }
};

}  // namespace orna::testing
