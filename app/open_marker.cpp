#include "app/open_marker.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/editor_process.h"
#include "app/recovery_file.h"
#include "common/utf8_path.h"
#include "files/file_io.h"

#ifdef _WIN32
#include <cwctype>
#else
#include <sys/stat.h>
#endif

namespace orna {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMarkMax = 4096;

// The file's identity: its device and inode, so that every name of one file (a
// link, another path to it) finds the same mark. Windows: the canonical path,
// without regard to case, as a hash.
std::string IdentityOf(const std::string& path) {
#ifdef _WIN32
  std::error_code error;
  const fs::path canonical = fs::canonical(PathFromUtf8(path), error);
  if (error) return {};
  std::wstring text = canonical.wstring();
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : text) {
    hash ^= uint64_t(std::towlower(c));
    hash *= 1099511628211ull;
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
#else
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
#endif
}

// "pid host" on the first line, the path on the second (for a person who looks).
std::optional<MarkHolder> ReadMark(const std::string& mark) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadFileBytes(mark, kMarkMax, bytes, reason)) return std::nullopt;
  const std::string text(bytes.begin(), bytes.end());
  const std::string line = text.substr(0, text.find('\n'));
  const size_t space = line.find(' ');
  const std::string digits = line.substr(0, space);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return MarkHolder{std::stol(digits), space == std::string::npos ? std::string() : line.substr(space + 1)};
}

bool IsThisEditor(const MarkHolder& holder) { return holder.pid == ThisProcess() && holder.host == ThisHost(); }

bool Live(const MarkHolder& holder) { return holder.host != ThisHost() || ProcessRuns(holder.pid); }

}  // namespace

std::string DefaultMarkerFolder() {
#ifndef _WIN32
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/orna-editor";
#endif
  return DefaultRecoveryFolder();
}

OpenMarkers::OpenMarkers(std::string folder) : folder_(std::move(folder)) {}

OpenMarkers::~OpenMarkers() { Release(); }

std::string OpenMarkers::MarkOf(const std::string& path) const {
  if (folder_.empty() || path.empty()) return {};
  const std::string identity = IdentityOf(path);
  if (identity.empty()) return {};
  return Utf8FromPath(PathFromUtf8(folder_) / ("open-" + identity));
}

std::optional<MarkHolder> OpenMarkers::HeldElsewhere(const std::string& path) const {
  const std::string mark = MarkOf(path);
  if (mark.empty()) return std::nullopt;
  std::optional<MarkHolder> holder = ReadMark(mark);
  if (!holder || IsThisEditor(*holder) || !Live(*holder)) return std::nullopt;
  return holder;
}

void OpenMarkers::Follow(const std::string& path) {
  const std::string mark = MarkOf(path);
  if (mark == mark_ && !mark.empty()) return;
  Release();
  if (mark.empty() || HeldElsewhere(path)) return;
  std::error_code error;
  const fs::path folder = PathFromUtf8(folder_);
  if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
  const std::string text = std::to_string(ThisProcess()) + " " + ThisHost() + "\n" + path + "\n";
  std::string reason;
  if (WriteOutputFile(mark, {std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())}, reason,
                      OutputMode::PRIVATE))
    mark_ = mark;  // a mark that cannot be written only means that nobody is told
}

void OpenMarkers::Release() {
  if (mark_.empty()) return;
  // Only a mark that is still this editor's: another may have taken it since.
  const std::optional<MarkHolder> holder = ReadMark(mark_);
  std::error_code error;
  if (holder && IsThisEditor(*holder)) fs::remove(PathFromUtf8(mark_), error);
  mark_.clear();
}

}  // namespace orna
