#include "app/recent_files.h"

#include <algorithm>

namespace orna {

namespace {

constexpr const char* kSection = "Recent Files";
constexpr size_t kPathMax = 4096;

std::string KeyOf(size_t index) { return "File" + std::to_string(index + 1); }

// A profile line cannot hold a line break; such a path is not remembered.
bool Storable(const std::string& path) { return !path.empty() && path.find_first_of("\r\n") == std::string::npos; }

}  // namespace

void RecentFiles::Load(Profile& profile) {
  paths_.clear();
  for (size_t i = 0; i < kRecentFilesMax; ++i) {
    std::string path = profile.GetString(kSection, KeyOf(i), "", kPathMax);
    if (Storable(path) && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
  }
}

ProfileWrite RecentFiles::Save(Profile& profile) const { return profile.WriteStrings(Values()); }

std::vector<ProfileValue> RecentFiles::Values() const {
  std::vector<ProfileValue> values;
  for (size_t i = 0; i < kRecentFilesMax; ++i)
    // Past the list, the key goes: a shorter list leaves neither a stale nor an empty key.
    values.push_back(i < paths_.size() ? ProfileValue{kSection, KeyOf(i), paths_[i]}
                                       : ProfileValue{kSection, KeyOf(i), {}, true});
  return values;
}

void RecentFiles::Add(const std::string& path) {
  if (!Storable(path)) return;
  Remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kRecentFilesMax) paths_.resize(kRecentFilesMax);
}

void RecentFiles::Remove(const std::string& path) { std::erase(paths_, path); }

}  // namespace orna
