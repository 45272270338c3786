#include "app/project_history.h"

#include "app/change_name.h"
#include "model/image.h"

namespace orna {

ProjectContent TakeContent(const ProjectModel& model) {
  return {model.moduleKind,  model.groups,       model.basicParams,      model.emailSettings,
          model.addressBook, model.mailMessages, model.paramsNotFromFile};
}

void PutContent(ProjectModel& model, const ProjectContent& content) {
  model.moduleKind = content.moduleKind;
  model.groups = content.groups;
  model.basicParams = content.basicParams;
  model.emailSettings = content.emailSettings;
  model.addressBook = content.addressBook;
  model.mailMessages = content.mailMessages;
  model.paramsNotFromFile = content.paramsNotFromFile;
}

std::vector<uint8_t> ProjectFileBytes(const ProjectModel& model) {
  ProjectModel copy = model;
  copy.frameArea = 2;
  copy.observer = nullptr;
  std::vector<uint8_t> bytes = BuildParaBlock(copy);
  const std::vector<uint8_t> frames = BuildFrameBlock(copy);
  if (frames.empty()) return {};
  bytes.insert(bytes.end(), frames.begin(), frames.end());
  return bytes;
}

std::vector<uint8_t> ProjectFileBytes(const ProjectContent& content) {
  ProjectModel model;
  PutContent(model, content);
  return ProjectFileBytes(model);
}

namespace {

// Equal records, or records that a save writes as the same bytes.
bool SameProject(const ProjectContent& a, const ProjectContent& b) {
  if (SameContent(a, b)) return true;
  const std::vector<uint8_t> bytes = ProjectFileBytes(a);
  return !bytes.empty() && bytes == ProjectFileBytes(b);
}

}  // namespace

void ProjectHistory::Reset(const ProjectModel& model, const EditorSelection& selection, bool saved) {
  states_.clear();
  states_.push_back({TakeContent(model), selection.currentGroup, std::string()});
  position_ = 0;
  saved_ = saved ? 0 : kNone;
}

bool ProjectHistory::Record(const ProjectModel& model, const EditorSelection& selection) {
  if (states_.empty()) {
    Reset(model, selection);
    return false;
  }
  ProjectContent now = TakeContent(model);
  if (SameProject(now, states_[position_].content)) {
    states_[position_].content = std::move(now);
    states_[position_].shownGroup = selection.currentGroup;  // undo comes back to the group last shown
    return false;
  }
  states_.resize(position_ + 1);
  if (saved_ != kNone && saved_ > position_) saved_ = kNone;  // that state can no longer be reached
  std::string name = ChangeName(states_[position_].content, now);
  states_.push_back({std::move(now), selection.currentGroup, std::move(name)});
  ++position_;
  if (states_.size() > limit_) {
    states_.pop_front();
    states_.front().name.clear();
    --position_;
    saved_ = saved_ == 0 || saved_ == kNone ? kNone : saved_ - 1;
  }
  return true;
}

void ProjectHistory::MoveTo(size_t position, ProjectModel& model, EditorSelection& selection) {
  position_ = position;
  PutContent(model, states_[position_].content);
  ShowRestoredGroup(selection, model, states_[position_].shownGroup);
}

bool ProjectHistory::Undo(ProjectModel& model, EditorSelection& selection) {
  if (!CanUndo()) return false;
  MoveTo(position_ - 1, model, selection);
  return true;
}

bool ProjectHistory::Redo(ProjectModel& model, EditorSelection& selection) {
  if (!CanRedo()) return false;
  MoveTo(position_ + 1, model, selection);
  return true;
}

}  // namespace orna
