// What the main window shows selected, and what the editor it opens now is to do.
// This is the window's state, not the project's: it is not saved, not compared
// for "modified" and no undo step of its own. The editor session owns one for the
// whole run, beside the project, and hands it to the shell and the window table.
#pragma once

#include "app/ids.h"
#include "model/project.h"

namespace orna {

struct EditorSelection {
  int currentGroup = -1;     // the group list's line; -1 for none
  int selectedList = 0;      // kReceiveList or kSendList; 0 before a frame line was chosen
  int selectedItem = 0;      // the chosen line of that list
  int currentFrameSlot = 0;  // the slot that line stands for in the current group
  int editMode = EDIT_NONE;  // the edit of the editor open now; EDIT_NONE between commands
};

// The group shown; nullptr for none.
const FrameGroup* CurrentGroup(const ProjectModel& model, const EditorSelection& selection);
FrameGroup* CurrentGroup(ProjectModel& model, const EditorSelection& selection);

// A project was opened, read or recovered: its first group is shown (none
// without groups) and the frame editor would start at slot 0. The frame line
// chosen before stays chosen where the new group has that line.
void ShowFirstGroup(EditorSelection& selection, const ProjectModel& model);

// Groups were removed: a group shown past the last one becomes the last.
void KeepGroupInRange(EditorSelection& selection, const ProjectModel& model);

// Another state of the project was put back (undo, redo, a kind change given up):
// `group` is shown when that state has it, else its first group; no frame line
// is chosen, since the line chosen may not exist there.
void ShowRestoredGroup(EditorSelection& selection, const ProjectModel& model, int group);

}  // namespace orna
