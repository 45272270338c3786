// A section/key profile file ("Orna32.ini"): section and key names are matched
// without regard to case, values are taken raw, and writing a key leaves every
// other section and key as it was.
#pragma once

#include <string>
#include <string_view>

namespace orna {

class Profile {
 public:
  virtual ~Profile() = default;
  // The value, cut to maxChars characters; the fallback when the key is missing.
  virtual std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                size_t maxChars) = 0;
  // Writes the key; false when the file could not be written.
  virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  // Takes the key out of the file; true also when it was not there. A profile that
  // cannot drop keys leaves the key empty.
  virtual bool RemoveKey(std::string_view section, std::string_view key) { return WriteString(section, key, {}); }
};

}  // namespace orna
