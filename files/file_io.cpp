#include "files/file_io.h"

#include <optional>
#include <random>

#include "files/file_system.h"

namespace orna {
namespace {

constexpr std::string_view kTempMark = ".orna-save-";
constexpr std::string_view kTempSuffix = ".tmp";
// A copy younger than this may belong to a save that has created it and not yet
// taken its lock; an older one that nobody holds is a crash's.
constexpr int64_t kStaleSeconds = 5;
constexpr int kMaxLinkHops = 40;

// The folder part and the name part of a path, as the system spells paths:
// "/a/b" and "/a", "/b" and "/", "b" and "."; on Windows also "C:\b" and "C:\",
// and "C:b" and "C:" (the drive's current folder).
std::string Folder(const std::string& path) {
  size_t drive = fs::DriveLength(path);
  size_t slash = path.find_last_of(fs::kPathSeparators);
  if (slash == std::string::npos || slash < drive) return drive ? path.substr(0, drive) : ".";
  return slash == drive ? path.substr(0, drive + 1) : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of(fs::kPathSeparators);
  return slash == std::string::npos ? path.substr(fs::DriveLength(path)) : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, std::string_view name) {
  bool ends = folder.size() == fs::DriveLength(folder) || fs::kPathSeparators.find(folder.back()) != std::string::npos;
  return folder + (ends ? "" : std::string(1, fs::kPathSeparators.front())) + std::string(name);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Where an output goes, after its links.
struct Target {
  std::string path;
  bool throughStream = false;  // written straight through, never replaced
  fs::Node node;
  fs::Handle ownHandle = fs::kNoHandle;  // an open file of this process, written as it is
};

// "/proc/self/fd/N", where /dev/stdout and /dev/fd/N lead: the process's own
// file N. Written through that handle, it keeps its offset (a shell's ">>" too).
fs::Handle OwnHandle(std::string_view path) {
  constexpr std::string_view kOwn = "/proc/self/fd/";
  if (!StartsWith(path, kOwn) || path.size() == kOwn.size() || path.size() > kOwn.size() + 9) return fs::kNoHandle;
  int n = 0;
  for (char c : path.substr(kOwn.size())) {
    if (c < '0' || c > '9') return fs::kNoHandle;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string FollowLink(const std::string& at, const std::string& text) {
  return fs::IsAbsolutePath(text) ? text : InFolder(Folder(at), text);
}

// The process's own open file that a chain of links ends in, if it does.
fs::Handle OwnHandleBehind(std::string at) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (fs::Handle own = OwnHandle(at); own != fs::kNoHandle) return own;
    std::optional<std::string> link = fs::LinkText(at);
    if (!link) break;
    at = FollowLink(at, *link);
  }
  return fs::kNoHandle;
}

// Every link on the way to the file must be one the system itself would follow:
// the links are followed by hand below, which would pass over its rule for links
// that another user planted in a shared folder such as /tmp.
bool CheckLinks(std::string at, std::string& reason) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::optional<std::string> link = fs::LinkText(at);
    if (!link) return true;
    if (!fs::MayFollowLink(at, Folder(at))) {
      reason = "the link " + at + " is not followed: another user's link in a folder open to everyone";
      return false;
    }
    at = FollowLink(at, *link);
  }
  return true;  // the loop below tells of the endless chain
}

bool Resolve(const std::string& path, Target& target, std::string& reason) {
  if (path.empty()) {
    reason = "no file name given";
    return false;
  }
  if (path == kStandardStreamName) {
    target = {path, true, {}, fs::kStandardOutput};
    return true;
  }
  if (!CheckLinks(path, reason)) return false;
  fs::Node node = fs::Inspect(path);
  if (node.kind == fs::NodeKind::DIRECTORY) {
    reason = "Is a directory";
    return false;
  }
  if (node.kind == fs::NodeKind::OTHER) {
    // A socket behind /dev/stdout cannot be opened again: its handle is used.
    target = {path, true, node, OwnHandleBehind(path)};
    return true;
  }
  // A regular file or a new one: the links are followed by hand, so that a
  // dangling one is followed too and the link itself stays.
  std::string at = path;
  for (int hop = 0;; ++hop) {
    // /dev/stdout and /dev/fd/N lead through /proc: what they name is a
    // process's open file (the shell's redirection), written through.
    if (StartsWith(at, "/proc/") && node.kind != fs::NodeKind::MISSING) {
      target = {path, true, node, OwnHandle(at)};
      return true;
    }
    std::optional<std::string> link = fs::LinkText(at);
    if (!link) break;
    if (hop == kMaxLinkHops) {
      reason = "Too many levels of symbolic links";
      return false;
    }
    at = FollowLink(at, *link);
  }
  target = {at, false, fs::Inspect(at)};
  return true;
}

// Refuses what a replacement must not touch: a read-only file (by its mode bits,
// which root's own checks would pass), one this user may not write, a missing or
// closed folder.
bool CheckReplaceable(const Target& target, std::string& reason, OutputMode mode) {
  if (target.node.kind == fs::NodeKind::REGULAR && (target.node.mode & 0222) == 0) {
    reason = "the file is read-only";
    return false;
  }
  // Its owner would keep the right to read the secret, or to give it away.
  if (mode != OutputMode::KEEP && target.node.kind == fs::NodeKind::REGULAR &&
      target.node.owner != fs::EffectiveUser()) {
    reason = "the file belongs to another user, and the password is not written into it";
    return false;
  }
  if (target.node.kind == fs::NodeKind::REGULAR) {
    if (reason = fs::WriteRefusal(target.path); !reason.empty()) return false;
  }
  std::string folder = Folder(target.path);
  if (fs::Inspect(folder).kind != fs::NodeKind::DIRECTORY) {
    reason = "No such file or directory";
    return false;
  }
  if (reason = fs::WriteRefusal(folder); !reason.empty()) return false;
  return true;
}

void RemoveStaleTemps(const std::string& folder) {
  int64_t now = fs::NowSeconds();
  for (const std::string& name : fs::FolderEntries(folder)) {
    if (!IsOutputTempName(name)) continue;
    std::string path = InFolder(folder, name);
    fs::Node node = fs::Inspect(path);
    if (node.kind == fs::NodeKind::REGULAR && now - node.modifiedSeconds >= kStaleSeconds && fs::IsUnlocked(path))
      fs::Remove(path);
  }
}

std::string TempPath(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string mark;
  for (uint64_t v = random(), i = 0; i < 12; ++i, v >>= 4) mark += kHex[v & 15];
  return InFolder(Folder(target), "." + BaseName(target) + std::string(kTempMark) + mark + std::string(kTempSuffix));
}

bool WriteParts(fs::Handle h, std::initializer_list<std::span<const uint8_t>> parts, std::string& reason) {
  for (std::span<const uint8_t> part : parts)
    if (!fs::WriteAll(h, part, reason)) return false;
  return true;
}

bool WriteThrough(const Target& target, std::initializer_list<std::span<const uint8_t>> parts, std::string& reason) {
  if (target.ownHandle != fs::kNoHandle) return WriteParts(target.ownHandle, parts, reason);
  fs::Handle h = fs::OpenForWritingThrough(target.path, reason);
  if (h == fs::kNoHandle) return false;
  bool ok = WriteParts(h, parts, reason);
  std::string closeReason;
  if (!fs::Close(h, closeReason) && ok) {
    reason = closeReason;
    ok = false;
  }
  return ok;
}

bool Replace(const Target& target, std::initializer_list<std::span<const uint8_t>> parts, std::string& reason,
             OutputMode mode) {
  std::string folder = Folder(target.path);
  RemoveStaleTemps(folder);
  std::string temp;
  fs::Handle h = fs::kNoHandle;
  for (int attempt = 0; h == fs::kNoHandle && attempt < 16; ++attempt) {
    temp = TempPath(target.path);
    h = fs::CreatePrivateFile(temp, reason);
  }
  if (h == fs::kNoHandle) return false;

  bool existing = target.node.kind == fs::NodeKind::REGULAR;
  unsigned finalMode = mode == OutputMode::PRIVATE  ? 0600u
                       : existing                   ? target.node.mode
                       : mode == OutputMode::SECRET ? 0600u
                                                    : fs::NewFileMode();
  // A secret stays with its writer (CheckReplaceable has made sure the file was theirs).
  std::optional<std::pair<unsigned, unsigned>> owner;
  if (existing && mode != OutputMode::PRIVATE) owner = std::pair(target.node.owner, target.node.group);
  bool ok = WriteParts(h, parts, reason) && fs::Finish(h, finalMode, owner, reason);
  std::string closeReason;
  if (!fs::Close(h, closeReason) && ok) {
    reason = closeReason;
    ok = false;
  }
  ok = ok && fs::Rename(temp, target.path, reason);
  if (!ok) {
    fs::Remove(temp);
    return false;
  }
  fs::SyncFolder(folder);
  return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  fs::Handle h = fs::OpenRegularForReading(path, reason);
  if (h == fs::kNoHandle) return false;
  bool ok = fs::ReadAll(h, limit, bytes, reason);
  std::string ignored;
  fs::Close(h, ignored);
  return ok;
}

bool ReadInputBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason) {
  if (path == kStandardStreamName) return fs::ReadAll(fs::kStandardInput, limit, bytes, reason);
  return ReadFileBytes(path, limit, bytes, reason);
}

// A secret written through a FIFO, a socket or a device goes to whoever reads it:
// only into one of this user's own (the standard output and the process's own
// files aside, which the user chose).
bool StreamTakesSecret(const Target& target, std::string& reason, OutputMode mode) {
  if (mode == OutputMode::KEEP || target.ownHandle != fs::kNoHandle) return true;
  if (target.node.owner == fs::EffectiveUser()) return true;
  reason = "it belongs to another user, and the password is not written into it";
  return false;
}

bool CheckOutputTarget(const std::string& path, std::string& reason, OutputMode mode) {
  Target target;
  if (!Resolve(path, target, reason)) return false;
  if (target.throughStream) {
    if (!StreamTakesSecret(target, reason, mode)) return false;
    if (target.ownHandle != fs::kNoHandle) return true;
    reason = fs::WriteRefusal(target.path);
    return reason.empty();
  }
  return CheckReplaceable(target, reason, mode);
}

bool WriteOutputFile(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts,
                     std::string& reason, OutputMode mode) {
  Target target;
  if (!Resolve(path, target, reason)) return false;
  if (target.throughStream) return StreamTakesSecret(target, reason, mode) && WriteThrough(target, parts, reason);
  return CheckReplaceable(target, reason, mode) && Replace(target, parts, reason, mode);
}

bool OthersMayReadFile(const std::string& path) { return path != kStandardStreamName && fs::OthersMayRead(path); }

bool IsOutputTempName(std::string_view name) {
  constexpr size_t kMarkDigits = 12;
  size_t mark = name.rfind(kTempMark);
  if (name.empty() || name.front() != '.' || mark == std::string_view::npos || mark < 2) return false;
  std::string_view rest = name.substr(mark + kTempMark.size());
  if (rest.size() != kMarkDigits + kTempSuffix.size() || rest.substr(kMarkDigits) != kTempSuffix) return false;
  for (char c : rest.substr(0, kMarkDigits))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace orna
