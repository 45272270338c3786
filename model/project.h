// The one project the editor works on: module kind, groups of frames, basic
// parameters, the fast module's e-mail data, the file identity and the modified
// flag. What a window shows selected is the window's, not the project's.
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
  // Group `index` was removed; the groups after it moved up by one.
  virtual void GroupRemoved(int index) = 0;
};

struct ProjectModel {
  ModuleKind moduleKind = ORNA;
  std::vector<FrameGroup> groups;  // in the order of the group list; at most kMaxGroups
  BasicParams basicParams;
  EmailSettings emailSettings;
  std::array<AddressEntry, kAddressEntries> addressBook{};
  std::array<std::optional<MailMessage>, kMessageSlots> mailMessages;
  std::string fileName;  // at most kFileNameMax characters
  std::string filePath;  // at most kFilePathMax characters
  bool modified = false;
  // The file's parameter block was damaged at its open: the basic parameters are
  // those kept from before it, not the file's, until the user takes them (Basic
  // Parameters OK, a read of the module's) or opens or starts another project.
  bool paramsNotFromFile = false;
  int16_t frameArea = 2;
  ProjectObserver* observer = nullptr;

  int GroupCount() const { return int(groups.size()); }
  // Group `index`; nullptr when there is none (-1 among them).
  FrameGroup* Group(int index) { return index >= 0 && index < GroupCount() ? &groups[size_t(index)] : nullptr; }
  const FrameGroup* Group(int index) const {
    return index >= 0 && index < GroupCount() ? &groups[size_t(index)] : nullptr;
  }
};

// Number of slots 0..15 of the group holding a frame of that direction; 0 for no group.
int CountFrames(const FrameGroup* group, FrameDirection direction);

// Removes group i with its frames and tells the observer.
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

// Takes what a file holds from `from` (a project read or imported apart): the kind,
// the basic parameters, the groups and the e-mail data. The file's name, path and
// marks stay the model's.
void TakeProjectContent(ProjectModel& model, ProjectModel&& from);

}  // namespace orna
