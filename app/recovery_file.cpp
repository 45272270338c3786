#include "app/recovery_file.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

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

// The writer's thread and what it is to do next: the latest state handed over
// replaces one not yet begun.
struct RecoveryFile::Writer {
  enum class Job { NONE, WRITE, REMOVE };

  Writer(std::string folder, std::string path) : folder(std::move(folder)), path(std::move(path)) {
    thread = std::thread([this] { Run(); });
  }
  ~Writer() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();  // after the job queued last
  }

  void Hand(Job job, std::vector<uint8_t> bytes = {}, std::string projectPath = {}) {
    {
      std::lock_guard lock(mutex);
      next = job;
      nextBytes = std::move(bytes);
      nextProjectPath = std::move(projectPath);
    }
    wake.notify_all();
  }

  void Flush() {
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return next == Job::NONE && !busy; });
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return next != Job::NONE || stopping; });
      if (next == Job::NONE) return;  // stopping, and nothing left to do
      const Job job = next;
      std::vector<uint8_t> bytes = std::move(nextBytes);
      std::string projectPath = std::move(nextProjectPath);
      next = Job::NONE;
      busy = true;
      lock.unlock();
      std::string reason;
      const bool ok = job == Job::WRITE ? Write(bytes, projectPath, reason) : (Remove({path, {}}), true);
      lock.lock();
      busy = false;
      if (!ok) failure = reason;
      done.notify_all();
    }
  }

  bool Write(const std::vector<uint8_t>& bytes, const std::string& projectPath, std::string& reason) const {
    std::error_code error;
    const fs::path dir = PathFromUtf8(folder);
    if (fs::create_directories(dir, error)) fs::permissions(dir, fs::perms::owner_all, error);
    const std::span<const uint8_t> name(reinterpret_cast<const uint8_t*>(projectPath.data()), projectPath.size());
    // The companion first: a recovery file is never offered for the wrong project.
    return WriteOutputFile(CompanionOf(path), {name}, reason, OutputMode::PRIVATE) &&
           WriteOutputFile(path, {std::span<const uint8_t>(bytes)}, reason, OutputMode::PRIVATE);
  }

  const std::string folder, path;
  std::mutex mutex;
  std::condition_variable wake, done;
  Job next = Job::NONE;
  std::vector<uint8_t> nextBytes;
  std::string nextProjectPath;
  bool busy = false;
  bool stopping = false;
  std::string failure;
  std::thread thread;
};

RecoveryFile::RecoveryFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_.empty() ? std::string() : RecoveryFilePath(folder_)) {}

RecoveryFile::~RecoveryFile() = default;

void RecoveryFile::Keep(std::span<const uint8_t> bytes, const std::string& projectPath) {
  if (path_.empty()) return;
  if (handed_ && std::equal(bytes.begin(), bytes.end(), handed_->begin(), handed_->end())) return;
  handed_.emplace(bytes.begin(), bytes.end());
  if (!writer_) writer_ = std::make_unique<Writer>(folder_, path_);
  writer_->Hand(Writer::Job::WRITE, *handed_, projectPath);
}

void RecoveryFile::Drop() {
  if (!handed_) return;
  handed_.reset();
  writer_->Hand(Writer::Job::REMOVE);
}

void RecoveryFile::Flush() {
  if (writer_) writer_->Flush();
}

std::string RecoveryFile::TakeFailure() {
  if (!writer_) return {};
  std::lock_guard lock(writer_->mutex);
  return std::exchange(writer_->failure, std::string());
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
