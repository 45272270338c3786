#include "app/project_history.h"

#include <cstring>
#include <type_traits>

#include "app/change_name.h"
#include "model/image.h"

namespace orna {

namespace {

// The records are byte-exact image layouts without padding, so their bytes are
// their value.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  static_assert(std::has_unique_object_representations_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameGroup(const FrameGroup& a, const FrameGroup& b) {
  if (!SameBytes<GroupRecord>(a, b)) return false;
  for (size_t slot = 0; slot < a.frames.size(); ++slot) {
    const auto& x = a.frames[slot];
    const auto& y = b.frames[slot];
    if (x.has_value() != y.has_value() || (x && !SameBytes(*x, *y))) return false;
  }
  return true;
}

bool SameMessage(const std::optional<MailMessage>& a, const std::optional<MailMessage>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (std::memcmp(a->title, b->title, sizeof(a->title)) != 0 || a->items.size() != b->items.size()) return false;
  for (size_t i = 0; i < a->items.size(); ++i)
    if (!SameBytes(a->items[i], b->items[i])) return false;
  return true;
}

}  // namespace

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

bool SameContent(const ProjectContent& a, const ProjectContent& b) {
  if (a.moduleKind != b.moduleKind || a.groups.size() != b.groups.size()) return false;
  if (!SameBytes(a.basicParams, b.basicParams) || !SameBytes(a.emailSettings, b.emailSettings)) return false;
  for (size_t i = 0; i < a.groups.size(); ++i)
    if (!SameGroup(a.groups[i], b.groups[i])) return false;
  for (size_t i = 0; i < a.addressBook.size(); ++i)
    if (!SameBytes(a.addressBook[i], b.addressBook[i])) return false;
  for (size_t i = 0; i < a.mailMessages.size(); ++i)
    if (!SameMessage(a.mailMessages[i], b.mailMessages[i])) return false;
  return true;
}

std::vector<uint8_t> ProjectFileBytes(const ProjectModel& model) {
  ProjectModel copy = model;  // the image building fills fields of the records
  copy.imageTarget = 0;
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
