// The one project the editor works on: module kind, groups of frames, basic
// parameters, the fast module's e-mail data, the file identity, the modified
// flag and the selection state the main window and the editors share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace orna {

struct FrameGroup : GroupRecord {
  // Slots 0..15 hold the frames without gaps, receive frames first; 16..19 stay empty.
  std::array<std::optional<FrameDef>, kFrameSlots> frames;
};

struct MailMessage {
  char title[kMessageTitleSize] = {};
  std::vector<MailItem> items;  // at most kMaxItems, in order
};

// Told when an operation of the model changes what the main window lists show,
// so that the view can follow without the model knowing a widget.
class ProjectObserver {
 public:
  virtual ~ProjectObserver() = default;
  // Group `index` was removed; `currentGroup` is the line to select now (-1 for none).
  virtual void GroupRemoved(int index, int currentGroup) = 0;
};

struct ProjectModel {
  ModuleKind moduleKind = ORNA;
  std::vector<FrameGroup> groups;  // in the order of the group list; at most kMaxGroups
  int16_t currentGroup = -1;
  int16_t editMode = EDIT_NONE;
  int16_t currentFrameSlot = 0;
  int16_t selectedList = 0;  // 2 receive list, 1 send list, 0 none yet
  int16_t selectedItem = 0;
  BasicParams basicParams;
  EmailSettings emailSettings;
  std::array<AddressEntry, kAddressEntries> addressBook{};
  std::array<std::optional<MailMessage>, kMessageSlots> mailMessages;
  std::string fileName;  // at most kFileNameMax characters
  std::string filePath;  // at most kFilePathMax characters
  bool modified = false;
  int16_t frameArea = 2;
  ProjectObserver* observer = nullptr;

  int GroupCount() const { return int(groups.size()); }
  FrameGroup* CurrentGroup() {
    return currentGroup >= 0 && currentGroup < GroupCount() ? &groups[currentGroup] : nullptr;
  }
  const FrameGroup* CurrentGroup() const {
    return currentGroup >= 0 && currentGroup < GroupCount() ? &groups[currentGroup] : nullptr;
  }
};

// Number of slots 0..15 of the group holding a frame of that direction; 0 for no group.
int CountFrames(const FrameGroup* group, FrameDirection direction);

// Removes group i with its frames, keeps currentGroup valid and tells the observer.
// -1 when there is no group i.
int DeleteGroup(ProjectModel& model, int index);

// Deletes every group.
void DeleteAllGroups(ProjectModel& model);

// Frees the frame in the slot and closes the gap; returns the slot.
int DeleteFrame(FrameGroup& group, int slot);

// Puts a new frame into the slot: for an insert, the frames of slot..14 move up first.
void InsertFrame(FrameGroup& group, int slot, bool shiftUp, const FrameDef& frame);

bool HasResponseReference(const FrameGroup& group, std::string_view sendFrameName);
void RenameResponseReferences(FrameGroup& group, std::string_view oldName, std::string_view newName);
void ClearResponseReferences(FrameGroup& group, std::string_view name);

// Sum of the lengths of the present segments modulo 65536, 0xFFFF once one is 0xFFFF;
// 0 for no frame.
uint16_t FrameDataLength(const FrameDef* frame);

// The e-mail data before a project file is read.
void ResetMailData(ProjectModel& model);

// All e-mail data zero, every message slot empty.
void ClearMailData(ProjectModel& model);

}  // namespace orna
