// The few system calls behind files/file_io, kept together so that another
// platform needs only another implementation of this file (file_system_posix.cpp
// on Linux, file_system_windows.cpp on Windows). Plain types only; paths are
// UTF-8 text; every failure comes back with the system's text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orna::fs {

enum class NodeKind { MISSING, REGULAR, DIRECTORY, OTHER };  // OTHER: FIFO, device, socket, console

struct Node {
  NodeKind kind = NodeKind::MISSING;
  unsigned mode = 0;              // permission bits; on Windows 0444 or 0666 by the read-only attribute
  unsigned owner = 0, group = 0;  // 0 on Windows, which gives no owner back
  int64_t modifiedSeconds = 0;    // since the epoch
};

// What the path names, links followed. MISSING also for a dangling link.
Node Inspect(const std::string& path);
// The text of a symbolic link, or nullopt when `path` is not one. A relative
// text is relative to the link's folder, as IsAbsolutePath tells.
std::optional<std::string> LinkText(const std::string& path);
// Whether this process may write into the file or folder (the system's own check).
bool MayWrite(const std::string& path);
// Why this user may not write `path`, in the system's words ("Read-only file
// system", "Permission denied"); empty when it may.
std::string WriteRefusal(const std::string& path);
// Whether the link at `link`, in `folder`, may be followed as the system itself
// would follow it: in a sticky folder that everyone may write into, only a link of
// this user or of the folder's owner. True where the system has no such rule.
bool MayFollowLink(const std::string& link, const std::string& folder);
// The user this process writes files as (0 on Windows, which gives no owner back).
unsigned EffectiveUser();
// Whether users other than the owner may read the file (false on Windows, whose
// access lists this does not judge).
bool OthersMayRead(const std::string& path);
int64_t NowSeconds();
// The permission bits a new file gets here (0666 less the umask).
unsigned NewFileMode();

// How paths are spelt here: the separators, and whether a text names a place
// from a root (or, on Windows, a drive) rather than from a folder.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif
bool IsAbsolutePath(std::string_view path);
// How many characters of `path` name its drive ("C:" on Windows), which no
// separator follows in a drive-relative path. 0 elsewhere.
size_t DriveLength(std::string_view path);

#ifdef _WIN32
using Handle = intptr_t;  // a HANDLE's value; 0 and 1 stand for the standard streams
#else
using Handle = int;  // a file descriptor
#endif
inline constexpr Handle kNoHandle = -1;
inline constexpr Handle kStandardInput = 0;
inline constexpr Handle kStandardOutput = 1;

// An existing file for reading; refuses at once, without waiting, whatever is
// not a regular file (a FIFO with no writer, a device).
Handle OpenRegularForReading(const std::string& path, std::string& reason);
// An existing node (FIFO, device) for writing through; nothing is created.
Handle OpenForWritingThrough(const std::string& path, std::string& reason);
// A new file that only this user can read, locked for as long as it is open so
// that a clean-up elsewhere can tell it from a dead one.
Handle CreatePrivateFile(const std::string& path, std::string& reason);
// Reads to the end or to `limit` bytes, growing `bytes` with what comes.
bool ReadAll(Handle h, size_t limit, std::vector<uint8_t>& bytes, std::string& reason);
bool WriteAll(Handle h, std::span<const uint8_t> bytes, std::string& reason);
// Flushes the file to the disk, sets its permission bits and, when asked, its owner
// (as a replaced file had them; a failure to change the owner is not an error).
// Windows keeps only the write bits, as the read-only attribute, and no owner.
bool Finish(Handle h, unsigned mode, std::optional<std::pair<unsigned, unsigned>> owner, std::string& reason);
bool Close(Handle h, std::string& reason);

// Puts `from` in the place of `to`, in one step: whoever opens `to` finds the
// old file or the new one.
bool Rename(const std::string& from, const std::string& to, std::string& reason);
void Remove(const std::string& path);
// Flushes the folder's entries (best effort: a rename has already been done).
void SyncFolder(const std::string& folder);
std::vector<std::string> FolderEntries(const std::string& folder);
// True when nobody holds the lock of CreatePrivateFile on the file (on Windows:
// nobody has it open without sharing it).
bool IsUnlocked(const std::string& path);

}  // namespace orna::fs
