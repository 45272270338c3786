// The section/key text file behind the Profile port ("Orna32.ini"). Every read
// and write goes to the file itself, so two editors never keep stale copies.
// Lines that are neither a section nor a key (comments, garbage) are kept as
// they are, and a write changes only the lines of its keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace orna {

// The parsed form of a profile text, kept line by line with each line's own end,
// so that writing it back gives the same bytes apart from the key that changed.
class ProfileText {
 public:
  explicit ProfileText(std::string_view text);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Drops every line of the key in that section; false when there was none.
  bool Remove(std::string_view section, std::string_view key);
  std::string Text() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n", or "" for a last line without one
  };
  std::vector<Line> lines_;
  std::string lineEnd_ = "\n";  // for new lines: the file's first line end
};

class ProfileFile : public Profile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                        size_t maxChars) override;
  // One read of the file for all the keys.
  std::vector<std::string> GetStrings(std::string_view section, const std::vector<std::string>& keys,
                                      std::string_view fallback, size_t maxChars) override;
  std::vector<std::string> ReadStrings(std::string_view section, const std::vector<std::string>& keys,
                                       std::string_view fallback, size_t maxChars, std::string& unreadable) override;
  // Refuses a value with a line break, and a file that exists but cannot be read,
  // which would otherwise lose what it holds; each with its reason.
  ProfileWrite WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  // One read and one atomic write for all the keys; a value with a line break is
  // left out and refuses the write as a whole.
  ProfileWrite WriteStrings(const std::vector<ProfileValue>& values) override;

  std::string Unreadable() override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orna
