// The marks of the files this user's editors have open: one small file per open
// project in the user's runtime folder, naming the editor (process and host)
// that has it. A second editor about to open the same file finds the mark and
// asks first. A mark whose editor no longer runs on this host is left over from
// a crash and counts for nothing.
#pragma once

#include <optional>
#include <string>

namespace orna {

// $XDG_RUNTIME_DIR/orna-editor (an absolute XDG_RUNTIME_DIR only), else the
// folder of the recovery files; on Windows %LOCALAPPDATA%\orna-editor.
std::string DefaultMarkerFolder();

// The editor that holds a mark.
struct MarkHolder {
  long pid = 0;
  std::string host;
};

class OpenMarkers {
 public:
  // Empty `folder`: nothing is marked or found (tests, and an editor told so).
  explicit OpenMarkers(std::string folder);
  ~OpenMarkers();  // this editor's mark goes
  OpenMarkers(const OpenMarkers&) = delete;
  OpenMarkers& operator=(const OpenMarkers&) = delete;

  // Another editor that has the file at `path` open: a running one on this host,
  // or any on another host (which this one cannot check). None for a file this
  // editor has open, a file that does not exist, and a mark left by a crash.
  std::optional<MarkHolder> HeldElsewhere(const std::string& path) const;

  // This editor has the file at `path` open now (empty: none, or only read): its
  // mark follows. A save replaces the file by another (a new identity): called
  // again after each, the mark moves with it. A file another editor holds is not
  // taken from it.
  void Follow(const std::string& path);

 private:
  // The mark of the file at `path`; empty when the file cannot be identified.
  std::string MarkOf(const std::string& path) const;
  void Release();

  std::string folder_;
  std::string mark_;  // this editor's mark, when it has one
};

}  // namespace orna
