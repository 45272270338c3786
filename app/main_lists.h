// What the main window's lists and frame information panel show, as pure
// functions of the project and the window's selection, and the deletion of the
// selected frame.
#pragma once

#include <string>
#include <vector>

#include "app/editor_selection.h"
#include "edit/frame_strip.h"
#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

struct FrameList {
  std::vector<std::string> lines;
  int selected = -1;  // the line to select; -1 for none
};

struct FrameLists {
  FrameList receive;  // list 116
  FrameList send;     // list 117
};

struct FrameInfo {
  std::string caption;   // group box 119
  std::string summary;   // label 118
  std::string segments;  // edit 121, lines ending in "\r\n"
  FrameShape shape;      // the strip under the segment text; no segments without a frame
  int slot = -1;         // the frame's slot in the current group; -1 without a frame
};

// The group names in model order and the line of the group shown.
struct GroupList {
  std::vector<std::string> names;
  int selected = -1;
};
GroupList BuildGroupList(const ProjectModel& model, const EditorSelection& selection);

// Both frame lists of the current group with their add lines, and the line that
// (selectedList, selectedItem) selects when it exists.
FrameLists RefillFrameLists(const ProjectModel& model, const EditorSelection& selection);

// Number of lines a list (kReceiveList or kSendList) has for the current group.
int FrameListLineCount(const ProjectModel& model, const EditorSelection& selection, int list);

// True when that line of that list is the add line; false for any other list value.
bool IsAddItem(const ProjectModel& model, const EditorSelection& selection, int list, int line);

// The slot of a frame line (line, or line + R for the send list); -1 when the line
// holds no frame (the add line, past the end, another list value, no group).
int SlotOfLine(const ProjectModel& model, const EditorSelection& selection, int list, int line);

// Takes a list's selected line into the selection; false (and no change) for line -1.
bool SelectFrameLine(EditorSelection& selection, const ProjectModel& model, int list, int line);

// The panel for (selectedList, selectedItem).
FrameInfo RefreshFrameInfo(const ProjectModel& model, const EditorSelection& selection);

// The ASCII conversion label of the current group.
std::string AsciiLabel(const ProjectModel& model, const EditorSelection& selection);

// Command 151 on a list of the current group whose caret is `caretLine` (-1 for
// none): the prompts and the deletion. The slot deleted, or -1 when nothing was deleted.
int DeleteSelectedFrame(ProjectModel& model, const EditorSelection& selection, int list, int caretLine,
                        MessagePort& messages, Owner owner);

}  // namespace orna
