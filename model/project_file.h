// The frame file (".ent"): the parameter block followed by the frame block, as
// built for a file. Save, open, the save prompt and a new project.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/project.h"
#include "platform/file_dialogs.h"
#include "platform/message_port.h"

namespace orna {

struct FileUi {
  MessagePort& messages;
  FileDialogs& dialogs;
  Owner owner = nullptr;
  // Asked before a save replaces the file at the path; false: nothing is written.
  std::function<bool(const std::string& path)> mayReplace = {};
  // Asked before the file at the path is opened; false: nothing is read.
  std::function<bool(const std::string& path)> mayOpen = {};
};

// Builds the image and writes it to filePath (asking for a file when there is no
// path or `saveAs`). The file is replaced atomically; a failure is reported with
// the path and the system's reason and leaves `modified` set. 0 saved, -1 not.
int SaveProject(ProjectModel& model, FileUi ui, bool saveAs);

// Opens a frame file (`reopen`: the start-up reopen of filePath, no prompt and no
// dialog). The file is checked whole before anything is taken; a refused file
// leaves the project, its kind and its name as they were. 0 opened, -1 not.
int OpenProject(ProjectModel& model, FileUi ui, bool reopen);

// Opens the file at `path` without prompt or dialog (the command line's open).
int OpenProjectFile(ProjectModel& model, MessagePort& messages, Owner owner, const std::string& path);

// OpenProjectFile, or the frame file on the standard input for "-"; tells the
// size of the frame block it took.
int OpenProjectInput(ProjectModel& model, MessagePort& messages, Owner owner, const std::string& path,
                     size_t* frameBlockSize = nullptr);

// Takes the bytes of a whole frame file as the project, named `path` and `name`:
// both blocks must lie in the file (bytes after them are ignored) and the frame
// block must pass every check. A parameter block that fails its checksum shows its
// message, leaves basicParams as it was and marks the project modified; the frames
// are taken. 0 taken, -1 refused (the message has been shown and the project is as
// it was).
int LoadProjectImage(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> file,
                     const std::string& path, const std::string& name);

// The save prompt for a modified project: 0 go on, -1 stop.
int AskSaveModified(ProjectModel& model, FileUi ui);

// Closes the project after the save prompt and starts an empty one; keeps the
// module kind, the basic parameters and the e-mail data. -1 when the user declined.
int NewProject(ProjectModel& model, FileUi ui);

}  // namespace orna
