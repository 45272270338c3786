// The recovery file: the unsaved edits of a running editor, kept in the user's
// state folder (never beside the project) so that a crash or a kill loses none
// of them. Each editor has its own file, named by its process id; the next start
// offers those whose editor no longer runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orna {

// The folder of the recovery files: $XDG_STATE_HOME/orna-editor (an absolute
// XDG_STATE_HOME only), else ~/.local/state/orna-editor; on Windows
// %LOCALAPPDATA%\orna-editor. A crash handler writes into RecoveryFilePath of it.
std::string DefaultRecoveryFolder();

// This process's recovery file in `folder`: "recovery-<pid>.ent", a frame file as
// a save writes it. Its companion "recovery-<pid>.path" holds the project's path.
std::string RecoveryFilePath(const std::string& folder);

// A recovery file that an editor which no longer runs left behind.
struct LeftRecovery {
  std::string file;         // the recovery file itself
  std::string projectPath;  // the file the edits belong to; empty for a project never saved
};

// Writes happen on a thread of its own: the window's thread only hands over the
// bytes and never waits on the disk. The latest state handed over wins, one write
// is under way at a time, and a Drop after a Keep removes the file after that
// write, never before it.
class RecoveryFile {
 public:
  // Empty `folder`: nothing is kept (tests, and an editor told so).
  explicit RecoveryFile(std::string folder);
  // What was handed over is on disk (or removed) before it returns.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // Keeps `bytes` (a frame file) as the unsaved state of `projectPath`, soon; the
  // same bytes again do nothing. The folder is made 0700, the file 0600.
  void Keep(std::span<const uint8_t> bytes, const std::string& projectPath);
  // Nothing unsaved remains (a save, a discard, a clean close): the file goes.
  void Drop();
  // Waits until what was handed over is done (the end of the editor, tests).
  void Flush();
  // The reason the last write failed, once; empty when none failed since.
  std::string TakeFailure();

  // This editor's recovery file.
  const std::string& Path() const { return path_; }

  // The recovery files of editors that no longer run, oldest first.
  std::vector<LeftRecovery> LeftBehind() const;
  // Removes one of them with its companion (taken back, or declined).
  static void Remove(const LeftRecovery& left);

 private:
  struct Writer;

  std::string folder_;
  std::string path_;
  // What the window's thread last handed over: the bytes, or nothing (dropped).
  std::optional<std::vector<uint8_t>> handed_;
  std::unique_ptr<Writer> writer_;
};

}  // namespace orna
