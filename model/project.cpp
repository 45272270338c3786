#include "model/project.h"

#include <utility>

#include "common/text_field.h"

namespace orna {

int CountFrames(const FrameGroup* group, FrameDirection direction) {
  if (!group) return 0;
  int n = 0;
  for (int k = 0; k < kMaxFrames; ++k)
    if (group->frames[k] && group->frames[k]->direction == direction) ++n;
  return n;
}

int DeleteGroup(ProjectModel& model, int index) {
  if (index < 0 || index >= model.GroupCount()) return -1;
  model.groups.erase(model.groups.begin() + index);
  if (model.observer) model.observer->GroupRemoved(index);
  return 0;
}

void DeleteAllGroups(ProjectModel& model) {
  while (model.GroupCount() > 0) DeleteGroup(model, 0);
}

int DeleteFrame(FrameGroup& group, int slot) {
  // Counted while the deleted frame is still in place: with 5 frames last is 4, and deleting slot
  // 2 moves slots 3 and 4 down.
  int last = CountFrames(&group, RECEIVE) + CountFrames(&group, SEND) - 1;
  group.frames[slot].reset();
  for (int k = slot; k < last; ++k) group.frames[k] = std::move(group.frames[k + 1]);
  // A moved-from optional still holds a value, so the vacated last slot has to be emptied
  // explicitly.
  if (last >= slot) group.frames[last].reset();
  return slot;
}

void InsertFrame(FrameGroup& group, int slot, bool shiftUp, const FrameDef& frame) {
  // Runs from the top down so that no frame is overwritten before it has moved; a frame in slot 15
  // drops out.
  if (shiftUp)
    for (int k = kMaxFrames - 1; k > slot; --k) group.frames[k] = std::move(group.frames[k - 1]);
  group.frames[slot] = frame;
}

bool HasResponseReference(const FrameGroup& group, std::string_view sendFrameName) {
  for (const auto& f : group.frames)
    if (f && f->direction == RECEIVE && TextEquals(f->responseFrameName, sendFrameName)) return true;
  return false;
}

void RenameResponseReferences(FrameGroup& group, std::string_view oldName, std::string_view newName) {
  for (auto& f : group.frames)
    if (f && TextEquals(f->responseFrameName, oldName)) SetText(f->responseFrameName, newName);
}

void ClearResponseReferences(FrameGroup& group, std::string_view name) {
  for (auto& f : group.frames)
    if (f && TextEquals(f->responseFrameName, name)) f->responseFrameName[0] = 0;
}

uint16_t FrameDataLength(const FrameDef* frame) {
  if (!frame) return 0;
  uint16_t total = 0;
  for (const Segment& s : frame->segments) {
    if (s.kind == SEGMENT_NONE) continue;
    if (s.length == kLengthToEnd) return kLengthToEnd;
    // The cast wraps: 40000 + 30000 gives 4464.
    total = uint16_t(total + s.length);
  }
  return total;
}

void ResetMailData(ProjectModel& model) {
  EmailSettings& e = model.emailSettings;
  e.userName[0] = 0;
  e.mailAddress[0] = 0;
  e.userId[0] = 0;
  e.password[0] = 0;
  for (int i = 0; i < 4; ++i) e.pop3Server[i] = e.smtpServer[i] = 0;
  e.readInterval = 6144;
  for (int k = 0; k < kAddressEntries; ++k) {
    AddressEntry& a = model.addressBook[k];
    // Numbers the entries 0 to 127, whereas ClearMailData leaves each number 0.
    a.entryNumber = uint16_t(k);
    a.kind = ADDRESS_EMPTY;
    a.memberCount = 0;
    a.name[0] = 0;
    a.addressOrMembers[0] = 0;
  }
  for (auto& m : model.mailMessages) m.reset();
}

void TakeProjectContent(ProjectModel& model, ProjectModel&& from) {
  model.moduleKind = from.moduleKind;
  model.basicParams = from.basicParams;
  model.groups = std::move(from.groups);
  model.emailSettings = from.emailSettings;
  model.addressBook = from.addressBook;
  model.mailMessages = std::move(from.mailMessages);
}

void ClearMailData(ProjectModel& model) {
  model.emailSettings = EmailSettings{};
  for (auto& a : model.addressBook) a = AddressEntry{};
  for (auto& m : model.mailMessages) m.reset();
}

}  // namespace orna
