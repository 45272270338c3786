#include "settings/profile_file.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "common/utf8_path.h"
#include "files/file_io.h"

namespace orna {

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "[name]" with blanks allowed around it; the name is what stands between the brackets.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  std::string_view t = Trim(line);
  return !t.empty() && (t.front() == ';' || t.front() == '#');
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKey(std::string_view line) {
  if (IsComment(line)) return std::nullopt;
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, Trim(line.substr(eq + 1))};
}

enum class ReadResult { OK, MISSING, FAILED };

// Far more than any settings file holds; a larger one is not ours to rewrite.
constexpr size_t kMaxProfileSize = 4u << 20;

ReadResult ReadWhole(const std::string& utf8Path, std::string& text, std::string* why = nullptr) {
  std::filesystem::path path = PathFromUtf8(utf8Path);
  std::error_code ec;
  // A dangling link is a missing file: writing creates the file it names.
  if (!std::filesystem::exists(path, ec)) {
    if (ec && why) *why = ec.message();
    return ec ? ReadResult::FAILED : ReadResult::MISSING;
  }
  std::vector<uint8_t> bytes;
  std::string reason;
  // A FIFO or a device is refused at once rather than waited on.
  if (!ReadFileBytes(utf8Path, kMaxProfileSize + 1, bytes, reason) || bytes.size() > kMaxProfileSize) {
    if (why) *why = reason.empty() ? std::string("larger than 4 MiB") : reason;
    return ReadResult::FAILED;
  }
  text.assign(bytes.begin(), bytes.end());
  return ReadResult::OK;
}

}  // namespace

ProfileText::ProfileText(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines_.push_back({std::string(text.substr(start)), ""});
      break;
    }
    bool crlf = nl > start && text[nl - 1] == '\r';
    lines_.push_back({std::string(text.substr(start, nl - start - (crlf ? 1 : 0))), crlf ? "\r\n" : "\n"});
    start = nl + 1;
  }
  for (const Line& line : lines_) {
    if (!line.end.empty()) {
      lineEnd_ = line.end;
      break;
    }
  }
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const Line& entry : lines_) {
    const std::string& line = entry.text;
    if (auto name = SectionName(line)) {
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto kv = ParseKey(line); kv && SameName(kv->key, key)) return std::string(kv->value);
  }
  return std::nullopt;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  bool inSection = false;
  bool sectionFound = false;
  size_t insertAt = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i].text;
    if (auto name = SectionName(line)) {
      if (inSection) break;  // the key is not in the first such section: add it there
      inSection = SameName(*name, section);
      if (inSection) {
        sectionFound = true;
        insertAt = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (auto kv = ParseKey(line)) {
      if (SameName(kv->key, key)) {
        lines_[i].text = std::string(kv->key) + "=" + std::string(value);
        return;
      }
      insertAt = i + 1;
    } else if (!Trim(line).empty()) {
      insertAt = i + 1;  // keep a new key below a comment of the section, above blank lines
    }
  }
  std::string keyLine = std::string(key) + "=" + std::string(value);
  if (sectionFound) {
    // The line before a new one needs an end of its own; the new line takes over
    // the end the file had there (none at the very end of a file without one).
    std::string end = lineEnd_;
    if (lines_[insertAt - 1].end.empty()) std::swap(end, lines_[insertAt - 1].end);
    lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), Line{keyLine, end});
    return;
  }
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = lineEnd_;
  lines_.push_back({"[" + std::string(section) + "]", lineEnd_});
  lines_.push_back({keyLine, lineEnd_});
}

bool ProfileText::Remove(std::string_view section, std::string_view key) {
  bool inSection = false;
  bool removed = false;
  for (size_t i = 0; i < lines_.size();) {
    const std::string& line = lines_[i].text;
    if (auto name = SectionName(line)) {
      inSection = SameName(*name, section);
    } else if (auto kv = ParseKey(line); inSection && kv && SameName(kv->key, key)) {
      // A last line without an end gives its (missing) end to the line before it.
      if (lines_[i].end.empty() && i > 0) lines_[i - 1].end.clear();
      lines_.erase(lines_.begin() + std::ptrdiff_t(i));
      removed = true;
      continue;
    }
    ++i;
  }
  return removed;
}

std::string ProfileText::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.end;
  return text;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                   size_t maxChars) {
  std::string text;
  std::string value(fallback);
  if (ReadWhole(path_, text) == ReadResult::OK) {
    if (auto found = ProfileText(text).Get(section, key)) value = *found;
  }
  if (value.size() > maxChars) value.resize(maxChars);
  return value;
}

std::vector<std::string> ProfileFile::GetStrings(std::string_view section, const std::vector<std::string>& keys,
                                                 std::string_view fallback, size_t maxChars) {
  std::string unreadable;
  return ReadStrings(section, keys, fallback, maxChars, unreadable);
}

std::vector<std::string> ProfileFile::ReadStrings(std::string_view section, const std::vector<std::string>& keys,
                                                  std::string_view fallback, size_t maxChars, std::string& unreadable) {
  std::string text, why;
  std::optional<ProfileText> profile;
  const ReadResult read = ReadWhole(path_, text, &why);
  unreadable = read == ReadResult::FAILED ? path_ + ": " + why : std::string();
  if (read == ReadResult::OK) profile.emplace(text);
  std::vector<std::string> values;
  for (const std::string& key : keys) {
    std::string value(fallback);
    if (profile)
      if (auto found = profile->Get(section, key)) value = *found;
    if (value.size() > maxChars) value.resize(maxChars);
    values.push_back(std::move(value));
  }
  return values;
}

std::string ProfileFile::Unreadable() {
  std::string unreadable;
  ReadStrings({}, {}, {}, 0, unreadable);
  return unreadable;
}

ProfileWrite ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return WriteStrings({{std::string(section), std::string(key), std::string(value)}});
}

ProfileWrite ProfileFile::WriteStrings(const std::vector<ProfileValue>& values) {
  std::string text, why;
  // Written over, a file that cannot be read would lose what it holds.
  if (ReadWhole(path_, text, &why) == ReadResult::FAILED) return ProfileWrite::Refused(why, path_);
  ProfileText profile(text);
  ProfileWrite result;
  bool changed = false;
  for (const ProfileValue& v : values) {
    if (v.remove) {
      changed = profile.Remove(v.section, v.key) || changed;
      continue;
    }
    if (v.value.find_first_of("\r\n") != std::string::npos) {
      result &= ProfileWrite::Refused("the value of " + v.key + " holds a line break", path_);
      continue;
    }
    profile.Set(v.section, v.key, v.value);
    changed = true;
  }
  if (!changed) return result;

  std::error_code ec;
  std::filesystem::path target = PathFromUtf8(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The one output routine: a link stays a link, the mode stays, a read-only
  // file is refused, and a crash never leaves half a file.
  const std::string content = profile.Text();
  std::string reason;
  if (!WriteOutputFile(path_, {std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size())}, reason))
    return ProfileWrite::Refused(reason, path_);
  return result;
}

}  // namespace orna
