// A section/key profile file ("Orna32.ini"): section and key names are matched
// without regard to case, values are taken raw, and writing a key leaves every
// other section and key as it was.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orna {

// What became of a write: written, or refused with the reason (the system's words,
// or what could not be stored), which the caller tells the user with the file's name.
struct ProfileWrite {
  bool written = true;
  std::string reason;
  std::string file;  // the file refused, where the profile is one

  static ProfileWrite Refused(std::string reason, std::string file = {}) {
    return {false, std::move(reason), std::move(file)};
  }
  explicit operator bool() const { return written; }
  // Both must be written; the first refusal's reason is kept.
  ProfileWrite& operator&=(ProfileWrite other) {
    if (written && !other.written) *this = std::move(other);
    return *this;
  }
};

struct ProfileValue {
  std::string section, key, value;
  bool remove = false;  // takes the key out instead (nothing to do when it is not there)
};

class Profile {
 public:
  virtual ~Profile() = default;
  // The value, cut to maxChars characters; the fallback when the key is missing.
  virtual std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                size_t maxChars) = 0;
  // The values of several keys of one section, read in one go where the file allows it;
  // each as GetString gives it.
  virtual std::vector<std::string> GetStrings(std::string_view section, const std::vector<std::string>& keys,
                                              std::string_view fallback, size_t maxChars) {
    std::vector<std::string> values;
    for (const std::string& key : keys) values.push_back(GetString(section, key, fallback, maxChars));
    return values;
  }
  // As GetStrings, and from the same read why the profile cannot be read (see
  // Unreadable): `unreadable` is empty when it could be read.
  virtual std::vector<std::string> ReadStrings(std::string_view section, const std::vector<std::string>& keys,
                                               std::string_view fallback, size_t maxChars, std::string& unreadable) {
    unreadable = Unreadable();
    return GetStrings(section, keys, fallback, maxChars);
  }
  // Writes the key; refused when the file could not be written.
  virtual ProfileWrite WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  // Why a profile that exists cannot be read, naming it ("PATH: reason"); empty when
  // it can be read or there is none. Whatever such a profile would bind is not known.
  virtual std::string Unreadable() { return {}; }
  // Writes every key in one step where the file allows it, so that a reader finds
  // all of them or none; refused when one could not be written.
  virtual ProfileWrite WriteStrings(const std::vector<ProfileValue>& values) {
    ProfileWrite result;
    // A profile that cannot drop keys leaves a removed key empty.
    for (const ProfileValue& v : values) result &= WriteString(v.section, v.key, v.remove ? std::string() : v.value);
    return result;
  }
};

}  // namespace orna
