// The few system calls behind model/file_io, kept together so that another
// platform needs only another implementation of this file (file_system_posix.cpp
// on Linux). Plain types only; every failure comes back with the system's text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orna::fs {

enum class NodeKind { MISSING, REGULAR, DIRECTORY, OTHER };  // OTHER: FIFO, device, socket

struct Node {
  NodeKind kind = NodeKind::MISSING;
  unsigned mode = 0;  // permission bits
  unsigned owner = 0, group = 0;
  int64_t modifiedSeconds = 0;  // since the epoch
};

// What the path names, links followed. MISSING also for a dangling link.
Node Inspect(const std::string& path);
// The text of a symbolic link, or nullopt when `path` is not one.
std::optional<std::string> LinkText(const std::string& path);
// Whether this process may write into the file or folder (the system's own check).
bool MayWrite(const std::string& path);
int64_t NowSeconds();
// The permission bits a new file gets here (0666 less the umask).
unsigned NewFileMode();

using Handle = int;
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
bool Finish(Handle h, unsigned mode, std::optional<std::pair<unsigned, unsigned>> owner, std::string& reason);
bool Close(Handle h, std::string& reason);

bool Rename(const std::string& from, const std::string& to, std::string& reason);
void Remove(const std::string& path);
// Flushes the folder's entries (best effort: a rename has already been done).
void SyncFolder(const std::string& folder);
std::vector<std::string> FolderEntries(const std::string& folder);
// True when nobody holds the lock of CreatePrivateFile on the file.
bool IsUnlocked(const std::string& path);

}  // namespace orna::fs
