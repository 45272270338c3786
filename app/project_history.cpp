#include "app/project_history.h"

#include "app/change_name.h"
#include "model/image.h"

namespace orna {

ProjectContent TakeContent(const ProjectModel& model) {
  return {model.moduleKind,    model.groups,      model.currentGroup, model.basicParams,
          model.emailSettings, model.addressBook, model.mailMessages};
}

void PutContent(ProjectModel& model, const ProjectContent& content) {
  model.moduleKind = content.moduleKind;
  model.groups = content.groups;
  model.currentGroup = content.currentGroup < model.GroupCount() ? content.currentGroup : int16_t(-1);
  if (model.currentGroup < 0 && !model.groups.empty()) model.currentGroup = 0;
  model.basicParams = content.basicParams;
  model.emailSettings = content.emailSettings;
  model.addressBook = content.addressBook;
  model.mailMessages = content.mailMessages;
  // The selected line may not exist in the state put back.
  model.selectedList = 0;
  model.selectedItem = 0;
  model.editMode = EDIT_NONE;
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

void ProjectHistory::Reset(const ProjectModel& model, bool saved) {
  states_.clear();
  states_.push_back(TakeContent(model));
  names_.assign(1, std::string());
  position_ = 0;
  saved_ = saved ? 0 : kNone;
}

bool ProjectHistory::Record(const ProjectModel& model) {
  if (states_.empty()) {
    Reset(model);
    return false;
  }
  ProjectContent now = TakeContent(model);
  if (SameProject(now, states_[position_])) {
    states_[position_] = std::move(now);  // undo comes back to the group last shown
    return false;
  }
  states_.resize(position_ + 1);
  names_.resize(position_ + 1);
  if (saved_ != kNone && saved_ > position_) saved_ = kNone;  // that state can no longer be reached
  names_.push_back(ChangeName(states_[position_], now));
  states_.push_back(std::move(now));
  ++position_;
  if (states_.size() > limit_) {
    states_.pop_front();
    names_.pop_front();
    names_.front().clear();
    --position_;
    saved_ = saved_ == 0 || saved_ == kNone ? kNone : saved_ - 1;
  }
  return true;
}

bool ProjectHistory::Undo(ProjectModel& model) {
  if (!CanUndo()) return false;
  --position_;
  PutContent(model, states_[position_]);
  return true;
}

bool ProjectHistory::Redo(ProjectModel& model) {
  if (!CanRedo()) return false;
  ++position_;
  PutContent(model, states_[position_]);
  return true;
}

}  // namespace orna
