#include "app/recovery_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/editor_process.h"
#include "common/utf8_path.h"
#include "files/file_io.h"

namespace orna {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "recovery-";
constexpr size_t kPathFileMax = 32 * 1024;

std::string CompanionOf(const std::string& file) { return Utf8FromPath(fs::path(PathFromUtf8(file)).replace_extension(".path")); }

}  // namespace

std::string DefaultRecoveryFolder() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  fs::path folder = local && local[0] ? fs::path(local) : fs::path(".");
  return Utf8FromPath(folder / "orna-editor");
#else
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/orna-editor";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/state/orna-editor";
#endif
}

std::string RecoveryFilePath(const std::string& folder) {
  return Utf8FromPath(PathFromUtf8(folder) / (kPrefix + std::to_string(ThisProcess()) + ".ent"));
}

RecoveryFile::RecoveryFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_.empty() ? std::string() : RecoveryFilePath(folder_)) {}

bool RecoveryFile::Keep(std::span<const uint8_t> bytes, const std::string& projectPath, std::string& reason) {
  if (path_.empty()) return true;
  if (written_ && std::equal(bytes.begin(), bytes.end(), kept_.begin(), kept_.end())) return true;
  std::error_code error;
  const fs::path folder = PathFromUtf8(folder_);
  if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
  const std::span<const uint8_t> path(reinterpret_cast<const uint8_t*>(projectPath.data()), projectPath.size());
  // The companion first: a recovery file is never offered for the wrong project.
  if (!WriteOutputFile(CompanionOf(path_), {path}, reason, OutputMode::PRIVATE) ||
      !WriteOutputFile(path_, {bytes}, reason, OutputMode::PRIVATE))
    return false;
  kept_.assign(bytes.begin(), bytes.end());
  written_ = true;
  return true;
}

void RecoveryFile::Drop() {
  if (!written_) return;
  Remove({path_, {}});
  written_ = false;
  kept_.clear();
}

std::vector<LeftRecovery> RecoveryFile::LeftBehind() const {
  std::vector<std::pair<fs::file_time_type, LeftRecovery>> found;
  if (folder_.empty()) return {};
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(folder_), error)) {
    const std::string name = Utf8FromPath(entry.path().filename());
    if (name.rfind(kPrefix, 0) != 0 || entry.path().extension() != ".ent" || !entry.is_regular_file(error)) continue;
    const std::string digits = name.substr(std::char_traits<char>::length(kPrefix), name.size() - 4 - 9);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    if (ProcessRuns(std::stol(digits))) continue;
    LeftRecovery left{Utf8FromPath(entry.path()), {}};
    std::vector<uint8_t> path;
    std::string reason;
    if (ReadFileBytes(CompanionOf(left.file), kPathFileMax, path, reason)) left.projectPath.assign(path.begin(), path.end());
    found.emplace_back(entry.last_write_time(error), std::move(left));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<LeftRecovery> left;
  for (auto& f : found) left.push_back(std::move(f.second));
  return left;
}

void RecoveryFile::Remove(const LeftRecovery& left) {
  std::error_code error;
  fs::remove(PathFromUtf8(left.file), error);
  fs::remove(PathFromUtf8(CompanionOf(left.file)), error);
}

}  // namespace orna
