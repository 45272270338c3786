// Plain file access for the frame file: a bounded read, and a replacement that
// never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace orna {

// Reads the file, at most `limit` bytes of it. false with the system's reason
// when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& reason);

// Writes the parts one after the other into a new file beside `path`, flushes it
// to the disk and renames it over `path`; an existing file keeps its permissions.
// On any failure the old file is untouched, the new one removed, and `reason`
// holds the system's text.
bool ReplaceFileAtomically(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts,
                           std::string& reason);

}  // namespace orna
