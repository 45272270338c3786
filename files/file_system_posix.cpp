// files/file_system on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "files/file_system.h"

namespace orna::fs {
namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

size_t DriveLength(std::string_view) { return 0; }

Node Inspect(const std::string& path) {
  struct stat st;
  Node node;
  if (::stat(path.c_str(), &st) != 0) return node;
  node.kind = S_ISREG(st.st_mode) ? NodeKind::REGULAR : S_ISDIR(st.st_mode) ? NodeKind::DIRECTORY : NodeKind::OTHER;
  node.mode = unsigned(st.st_mode & 07777);
  node.owner = unsigned(st.st_uid);
  node.group = unsigned(st.st_gid);
  node.modifiedSeconds = int64_t(st.st_mtime);
  return node;
}

std::optional<std::string> LinkText(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  std::string text(size_t(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (size_t(n) < text.size()) return text.substr(0, size_t(n));
    text.resize(text.size() * 2);  // the link grew meanwhile
  }
}

bool MayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string WriteRefusal(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 ? std::string() : std::string(std::strerror(errno));
}

bool MayFollowLink(const std::string& link, const std::string& folder) {
  struct stat l, d;
  if (::lstat(link.c_str(), &l) != 0 || ::stat(folder.c_str(), &d) != 0) return false;
  bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
  return !shared || l.st_uid == ::geteuid() || l.st_uid == d.st_uid;
}

unsigned EffectiveUser() { return unsigned(::geteuid()); }

bool OthersMayRead(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRGRP | S_IROTH));
}

int64_t NowSeconds() { return int64_t(std::time(nullptr)); }

unsigned NewFileMode() {
  // The status file tells the umask without changing it (umask() itself would,
  // for a moment, for every thread).
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    unsigned mask = 0;
    if (std::sscanf(line.c_str(), "Umask: %o", &mask) == 1) return 0666u & ~mask;
  }
  mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666u & ~unsigned(mask);
}

Handle OpenRegularForReading(const std::string& path, std::string& reason) {
  // Non-blocking, so that a FIFO without a writer does not hold the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = Reason();
    return kNoHandle;
  }
  struct stat st;
  bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    reason = !known ? Reason() : S_ISDIR(st.st_mode) ? "Is a directory" : "not a regular file";
    ::close(fd);
    return kNoHandle;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

Handle OpenForWritingThrough(const std::string& path, std::string& reason) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) reason = Reason();
  return fd < 0 ? kNoHandle : fd;
}

Handle CreatePrivateFile(const std::string& path, std::string& reason) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = Reason();
    return kNoHandle;
  }
  ::flock(fd, LOCK_EX | LOCK_NB);  // a fresh file: nobody else holds it
  return fd;
}

bool ReadAll(Handle h, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  struct stat st;
  size_t expected = ::fstat(h, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : 0;
  size_t chunk = 64 * 1024;
  while (bytes.size() < limit) {
    size_t want = std::min(limit - bytes.size(), expected > bytes.size() ? expected - bytes.size() : chunk);
    size_t done = bytes.size();
    bytes.resize(done + want);
    ssize_t n = ::read(h, bytes.data() + done, want);
    if (n < 0 && errno == EINTR) {
      bytes.resize(done);
      continue;
    }
    if (n < 0) {
      reason = Reason();
      bytes.clear();
      return false;
    }
    bytes.resize(done + size_t(n));
    if (n == 0) break;
  }
  return true;
}

bool WriteAll(Handle h, std::span<const uint8_t> bytes, std::string& reason) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(h, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = n == 0 ? std::strerror(EIO) : Reason();
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool Finish(Handle h, unsigned mode, std::optional<std::pair<unsigned, unsigned>> owner, std::string& reason) {
  if (::fsync(h) != 0) {
    reason = Reason();
    return false;
  }
  if (owner && ::fchown(h, uid_t(owner->first), gid_t(owner->second)) != 0) {
    // Only root may give a file away; anyone else keeps the file as theirs.
  }
  if (::fchmod(h, mode_t(mode)) != 0) {
    reason = Reason();
    return false;
  }
  return true;
}

bool Close(Handle h, std::string& reason) {
  if (::close(h) == 0) return true;
  reason = Reason();
  return false;
}

bool Rename(const std::string& from, const std::string& to, std::string& reason) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  reason = Reason();
  return false;
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

bool IsUnlocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // and with it the lock just taken
  return free;
}

}  // namespace orna::fs
