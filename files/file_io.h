// Every file the tool reads or writes goes through here: a bounded read that
// takes regular files only and never waits, and one output routine that never
// destroys what it touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orna {

// The name that stands for the standard input or output on the command line.
inline constexpr std::string_view kStandardStreamName = "-";

// Reads a regular file, at most `limit` bytes of it; anything else (a FIFO, a
// device, a folder) is refused at once. false with the reason when it cannot be
// opened or read. Memory grows with the file, not with `limit`.
bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason);

// ReadFileBytes, or the whole standard input (up to `limit`) for "-".
bool ReadInputBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason);

enum class OutputMode {
  KEEP,    // a replaced file keeps its permissions, a new one gets the umask's
  SECRET,  // holds a secret in a file others may share: a replaced file keeps its permissions, a new one is 0600
  PRIVATE  // 0600: the output holds a secret
};

// Whether WriteOutputFile could write `path` (so that long work is not done for
// an output that will be refused). false with the reason.
bool CheckOutputTarget(const std::string& path, std::string& reason, OutputMode mode = OutputMode::KEEP);

// Writes the parts one after the other to `path`:
// - a regular file or a new path (links followed, a dangling one too) is written
//   into a new private file beside it, flushed to the disk, given its final mode
//   and renamed over the target; the folder is flushed. On any failure the old
//   file is untouched and the new one removed. A read-only file is refused, for
//   root too. Copies that a crash left in that folder are removed first.
// - a link is followed only where the system would follow it: in a sticky folder
//   that everyone may write into, only a link of this user or of the folder's
//   owner; another is refused, named in the reason.
// - a secret (SECRET, PRIVATE) is never written over another user's file, and
//   the file it makes is this user's.
// - a FIFO, a device or the standard output ("-", /dev/stdout) is written
//   straight through, never replaced; a secret only into one of this user's own
//   (the standard output and the process's own files aside).
// false with the reason (the system's text, or what was refused).
bool WriteOutputFile(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts,
                     std::string& reason, OutputMode mode = OutputMode::KEEP);

// Whether users other than its owner may read the regular file at `path` (to
// warn when a secret has gone into such a file).
bool OthersMayReadFile(const std::string& path);

// Whether a folder entry is one of the new files the output routine writes
// before its rename (so left behind only by a crash once nobody holds it).
bool IsOutputTempName(std::string_view name);

}  // namespace orna
