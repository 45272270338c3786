#include "app/editor_selection.h"

#include <algorithm>

namespace orna {

const FrameGroup* CurrentGroup(const ProjectModel& model, const EditorSelection& selection) {
  return model.Group(selection.currentGroup);
}

FrameGroup* CurrentGroup(ProjectModel& model, const EditorSelection& selection) {
  return model.Group(selection.currentGroup);
}

void ShowFirstGroup(EditorSelection& selection, const ProjectModel& model) {
  selection.currentGroup = model.groups.empty() ? -1 : 0;
  selection.currentFrameSlot = 0;
}

void KeepGroupInRange(EditorSelection& selection, const ProjectModel& model) {
  selection.currentGroup = std::min(selection.currentGroup, model.GroupCount() - 1);
}

void ShowRestoredGroup(EditorSelection& selection, const ProjectModel& model, int group) {
  selection.currentGroup = model.Group(group) ? group : model.groups.empty() ? -1 : 0;
  selection.selectedList = 0;
  selection.selectedItem = 0;
  selection.editMode = EDIT_NONE;
}

}  // namespace orna
