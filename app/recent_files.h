// The File menu's recent files: the last eight project files opened or saved,
// latest first, kept in a section of their own of the settings file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace orna {

inline constexpr size_t kRecentFilesMax = 8;

class RecentFiles {
 public:
  // Reads "File1".."File8" of the "Recent Files" section; empty values are skipped.
  void Load(Profile& profile);
  // Writes a key per path and removes the keys past them, so that a shorter list
  // leaves neither a stale entry nor an empty key behind. false when the file
  // could not be written.
  ProfileWrite Save(Profile& profile) const;
  // The same keys and values, for a write together with other keys.
  std::vector<ProfileValue> Values() const;

  // Puts the path first; an earlier entry of the same path goes, the ninth drops off.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  void Clear() { paths_.clear(); }

  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace orna
