#include "app/main_lists.h"

#include "app/ids.h"
#include "common/c_format.h"
#include "common/printable_bytes.h"
#include "common/text_field.h"
#include "edit/frame_text.h"
#include "res/strings.h"

namespace orna {

namespace {

struct Counts {
  int receive = 0;
  int send = 0;
};

Counts CountsOf(const FrameGroup* group) { return {CountFrames(group, RECEIVE), CountFrames(group, SEND)}; }

// The receive list has a limit of its own besides the group's total, so it can lose its add line
// while the send list still has one. At kMaxFrames in total both lose it.
bool ReceiveHasAddLine(Counts c) { return c.receive < kMaxReceiveFrames && c.receive + c.send < kMaxFrames; }
bool SendHasAddLine(Counts c) { return c.receive + c.send < kMaxFrames; }

void FillList(FrameList& list, const FrameGroup& group, int firstSlot, int count, bool addLine) {
  for (int slot = firstSlot; slot < firstSlot + count; ++slot) {
    const auto& frame = group.frames[slot];
    // Slots are kept without gaps; a hole would be a damaged model, shown by number only.
    list.lines.push_back(frame ? EscapeControls(FormatFrameListLine(slot, *frame)) : FormatC("%02d ", {slot}));
  }
  if (addLine) list.lines.emplace_back(LoadString(str::kAddLine));
}

}  // namespace

GroupList BuildGroupList(const ProjectModel& model, const EditorSelection& selection) {
  GroupList list;
  for (const FrameGroup& g : model.groups) list.names.push_back(EscapeControls(GetText(g.name)));
  list.selected = CurrentGroup(model, selection) ? selection.currentGroup : -1;
  return list;
}

FrameLists RefillFrameLists(const ProjectModel& model, const EditorSelection& selection) {
  FrameLists lists;
  const FrameGroup* group = CurrentGroup(model, selection);
  if (!group) return lists;
  Counts c = CountsOf(group);
  FillList(lists.receive, *group, 0, c.receive, ReceiveHasAddLine(c));
  FillList(lists.send, *group, c.receive, c.send, SendHasAddLine(c));
  FrameList* chosen = selection.selectedList == kReceiveList ? &lists.receive
                      : selection.selectedList == kSendList  ? &lists.send
                                                             : nullptr;
  if (chosen && selection.selectedItem >= 0 && selection.selectedItem < int(chosen->lines.size()))
    chosen->selected = selection.selectedItem;
  return lists;
}

int FrameListLineCount(const ProjectModel& model, const EditorSelection& selection, int list) {
  const FrameGroup* group = CurrentGroup(model, selection);
  if (!group) return 0;
  Counts c = CountsOf(group);
  if (list == kReceiveList) return c.receive + (ReceiveHasAddLine(c) ? 1 : 0);
  if (list == kSendList) return c.send + (SendHasAddLine(c) ? 1 : 0);
  return 0;
}

bool IsAddItem(const ProjectModel& model, const EditorSelection& selection, int list, int line) {
  const FrameGroup* group = CurrentGroup(model, selection);
  if (!group) return false;
  Counts c = CountsOf(group);
  if (list == kReceiveList) return ReceiveHasAddLine(c) && line == c.receive;
  if (list == kSendList) return SendHasAddLine(c) && line == c.send;
  return false;
}

int SlotOfLine(const ProjectModel& model, const EditorSelection& selection, int list, int line) {
  const FrameGroup* group = CurrentGroup(model, selection);
  if (!group || line < 0) return -1;
  Counts c = CountsOf(group);
  int slot = -1;
  if (list == kReceiveList && line < c.receive) slot = line;
  if (list == kSendList && line < c.send) slot = c.receive + line;
  return slot >= 0 && group->frames[slot] ? slot : -1;
}

bool SelectFrameLine(EditorSelection& selection, const ProjectModel& model, int list, int line) {
  if (line < 0 || (list != kReceiveList && list != kSendList)) return false;
  selection.selectedItem = line;
  selection.selectedList = list;
  int receive = CountFrames(CurrentGroup(model, selection), RECEIVE);
  selection.currentFrameSlot = list == kReceiveList ? line : line + receive;
  return true;
}

FrameInfo RefreshFrameInfo(const ProjectModel& model, const EditorSelection& selection) {
  FrameInfo info;
  int slot = SlotOfLine(model, selection, selection.selectedList, selection.selectedItem);
  if (slot < 0) {
    info.caption = FormatPanelCaption(nullptr, 0);
    return info;
  }
  const FrameDef& frame = *CurrentGroup(model, selection)->frames[slot];
  // The slot of the line shown, so that the caption stays right after a group change.
  // A name from a file may hold any byte: its control bytes are shown, not acted on.
  info.caption = EscapeControls(FormatPanelCaption(&frame, slot));
  info.summary = EscapeControls(FormatFrameSummary(frame));
  info.segments = EscapeControls(FormatSegmentText(frame), true);
  info.shape = DecodeFrameShape(frame);
  info.slot = slot;
  return info;
}

std::string AsciiLabel(const ProjectModel& model, const EditorSelection& selection) {
  return FormatAsciiLabel(CurrentGroup(model, selection));
}

int DeleteSelectedFrame(ProjectModel& model, const EditorSelection& selection, int list, int caretLine,
                        MessagePort& messages, Owner owner) {
  FrameGroup* group = CurrentGroup(model, selection);
  if (!group) return -1;
  if (caretLine < 0) {
    ShowMessageById(messages, owner, str::kNoSelectedFrame, str::kOrnaEditor, BoxStyle::ERROR_OK);
    return -1;
  }
  if (IsAddItem(model, selection, list, caretLine)) return -1;
  int slot = SlotOfLine(model, selection, list, caretLine);
  if (slot < 0) return -1;
  const std::string name = GetText(group->frames[slot]->name);
  if (ShowMessageText(messages, owner, FormatC(LoadString(str::kAskDeleteSelectedGroup), {name}), str::kOrnaEditor,
                      BoxStyle::QUESTION_OK_CANCEL) != BUTTON_OK)
    return -1;
  if (list == kSendList && group->frames[slot]->immediateResponse == 1 && HasResponseReference(*group, name)) {
    ShowMessageById(messages, owner, str::kFrameIsForImmediateResponse, str::kOrnaEditor, BoxStyle::ERROR_OK);
    if (ShowMessageText(messages, owner, FormatC(LoadString(str::kAskClearImmediateResponses), {name}),
                        str::kOrnaEditor, BoxStyle::QUESTION_YES_NO) != BUTTON_YES)
      return -1;
    ClearResponseReferences(*group, name);
  }
  return DeleteFrame(*group, slot);
}

}  // namespace orna
