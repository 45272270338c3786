#include "edit/frame_editor.h"

#include <algorithm>
#include <vector>

#include "common/c_format.h"
#include "common/text_field.h"
#include "fields/segment_codec.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr unsigned kFrameLimit = 2048;
constexpr unsigned kImmediateFrameLimit = 1400;
// Room for the longest data text the form takes and its terminator, the least a
// data parser is handed.
constexpr size_t kDataScratchMin = size_t(kAsciiDataLimit) + 1;
static_assert(kDataScratchMin == 161);

void Error(MessagePort& messages, Owner owner, int textId) {
  ShowMessageById(messages, owner, textId, str::kOrnaEditor, BoxStyle::ERROR_OK);
}

void ErrorText(MessagePort& messages, Owner owner, const std::string& text) {
  ShowMessageText(messages, owner, text, str::kOrnaEditor, BoxStyle::ERROR_OK);
}

// Any result but BUTTON_YES counts as no, so links in the group change only on a clear yes.
bool AskYes(MessagePort& messages, Owner owner, const std::string& text) {
  return ShowMessageText(messages, owner, text, str::kOrnaEditor, BoxStyle::QUESTION_YES_NO) == BUTTON_YES;
}

// CONST data text to bytes; -1 when it does not parse. `bytes` gets room for the
// whole text, since a text never yields more bytes than it has characters.
int ParseConstData(const SegmentRow& row, std::vector<uint8_t>& bytes) {
  bytes.assign(std::max(kDataScratchMin, row.data.size() + 1), 0);
  int n = row.ascii ? ParseAsciiData(row.data, bytes.data()) : ParseHexData(row.data, bytes.data());
  return n >= 1 && n <= kConstDataMax ? n : -1;
}

// Both conditions must hold: a text of another length is not taken for FFFF, even if it parses to
// the same value.
bool IsFfffText(std::string_view text) { return text.size() == 4 && ParseSegmentLength(text) == kLengthToEnd; }

// The index counts from 0, so it can be added to frame_ctl::kKind to name the control; -1 means no
// segment has that kind.
int FirstKind(const FrameForm& form, int kind) {
  for (int k = 0; k < kSegments; ++k)
    if (form.segments[k].kind == kind) return k;
  return -1;
}

// Step 3: each present segment in order, its length and the frame total.
int CheckSegments(const FrameForm& form, MessagePort& messages, Owner owner) {
  // The flag counts for a send frame only: one left set in the form does not lower the limit of a
  // receive frame.
  bool immediate = form.direction == kDirectionSend && form.immediateResponse;
  unsigned limit = immediate ? kImmediateFrameLimit : kFrameLimit;
  unsigned total = 0;
  std::vector<uint8_t> scratch;
  for (int k = 0; k < kSegments; ++k) {
    const SegmentRow& row = form.segments[k];
    if (row.kind == SEGMENT_NONE) continue;
    // Messages number the segments from 1, while control ids are offset by k from 0.
    int n = k + 1;
    unsigned length = 0;
    int lengthControl = 0;
    if (row.kind == CONST) {
      int count = ParseConstData(row, scratch);
      if (count < 0) {
        ErrorText(messages, owner,
                  FormatC(LoadString(str::kInvalidSegmentData), {n}) + "\n" +
                      FormatC(LoadString(str::kAllowedRange),
                              {LoadString(row.ascii ? str::kAllowedAsciiData : str::kAllowedHexData)}));
        return frame_ctl::kData + k;
      }
      length = unsigned(count);
      lengthControl = frame_ctl::kData + k;
    } else {
      std::optional<uint16_t> parsed = ParseSegmentLength(row.size);
      if (!parsed) {
        ErrorText(messages, owner,
                  FormatC(LoadString(str::kInvalidSegmentLength), {n}) + "\n" +
                      FormatC(LoadString(str::kAllowedRange), {LoadString(str::kAllowedSegmentSize)}));
        return frame_ctl::kSize + k;
      }
      length = *parsed;
      lengthControl = frame_ctl::kSize + k;
    }
    if (length == kLengthToEnd) {
      for (int later = k + 1; later < kSegments; ++later) {
        // A segment that runs to the end must be the last one used. The focus goes to the later
        // segment that breaks this, not to the one with the open length.
        if (form.segments[later].kind != SEGMENT_NONE) {
          Error(messages, owner, str::kSegmentAfterSizeFFFF);
          return frame_ctl::kKind + later;
        }
      }
      continue;  // runs to the end of the frame: adds nothing to the total
    }
    total += length;
    // Tested after each segment, so that the focus lands on the one that goes over. With the limit
    // 2048, sizes 1500, 500 and 100 give 1500, 2000 and 2100, and the third is named; exactly 2048
    // passes.
    if (total > limit) {
      ErrorText(messages, owner, FormatC(LoadString(str::kFrameDataTooLong), {limit}));
      return lengthControl;
    }
  }
  return 0;
}

// Step 5: what a send frame may hold, and the links of a stored send frame.
int CheckSendFrame(const FrameForm& form, FrameGroup& group, int mode, int slot, MessagePort& messages, Owner owner) {
  int skip = FirstKind(form, SKIP);
  if (skip >= 0) {
    Error(messages, owner, str::kSkipInvalid);
    return frame_ctl::kKind + skip;
  }
  int array = FirstKind(form, ARRAY);
  // Without an area an immediate response may hold no ARRAY. With one, the checks below ask for at
  // least one ARRAY, and none of FFFF length.
  if (form.immediateResponse && form.area.empty() && array >= 0) {
    Error(messages, owner, str::kSelectConst);
    return frame_ctl::kKind + array;
  }
  if (form.immediateResponse && !form.area.empty()) {
    for (int k = 0; k < kSegments; ++k) {
      if (form.segments[k].kind == ARRAY && IsFfffText(form.segments[k].size)) {
        Error(messages, owner, str::kLengthMustNotBeFFFF);
        return frame_ctl::kSize + k;
      }
    }
    if (array < 0) {
      Error(messages, owner, str::kSelectArray);
      return frame_ctl::kKind;
    }
  }

  // Null unless the mode edits a stored frame and the slot is filled. The link checks need the old
  // name and flag, so a new frame ends here.
  const FrameDef* stored =
      EditsStoredFrame(mode) && slot >= 0 && slot < kFrameSlots && group.frames[slot] ? &*group.frames[slot] : nullptr;
  if (!stored) return 0;
  std::string storedName = GetText(stored->name);
  if (form.immediateResponse) {
    // Other frames refer to this one by name, so a new name must be carried over to them or be
    // refused. A no goes back to the name with nothing changed; a yes changes the group at once,
    // before StoreFrameForm runs.
    if (storedName != form.name && HasResponseReference(group, storedName)) {
      Error(messages, owner, str::kEditedFrameIsForImmediateResponse);
      if (!AskYes(messages, owner, FormatC(LoadString(str::kAskRenameImmediateResponse), {storedName, form.name})))
        return frame_ctl::kName;
      RenameResponseReferences(group, storedName, form.name);
    }
  } else if (stored->immediateResponse == 1 && HasResponseReference(group, storedName)) {
    // The frame was an immediate response and no longer is, yet others still name it. Either their
    // references are cleared, or the focus returns to the immediate control.
    Error(messages, owner, str::kEditedFrameIsForImmediateResponse);
    if (!AskYes(messages, owner, FormatC(LoadString(str::kAskClearImmediateResponses), {storedName})))
      return frame_ctl::kImmediate;
    ClearResponseReferences(group, storedName);
  }
  return 0;
}

// Step 6: the send frame a receive frame answers with.
int CheckResponseFrame(const FrameForm& form, const FrameGroup& group, MessagePort& messages, Owner owner) {
  if (form.responseFrameName.empty()) return 0;
  // A missing frame is tested first, so the fields are read only from a target that exists; the
  // first reason that applies is the one shown.
  const FrameDef* target = FindFrameByName(group, form.responseFrameName);
  int textId = 0;
  if (!target)
    textId = str::kResponseFrameMissing;
  else if (target->direction == RECEIVE)
    textId = str::kResponseFrameIsReceiving;
  else if (target->immediateResponse != 1)
    textId = str::kResponseFrameNotForImmediateResponse;
  if (textId == 0) return 0;
  ErrorText(messages, owner, FormatC(LoadString(textId), {form.responseFrameName}));
  return frame_ctl::kResponse;
}

}  // namespace

// Returns the control to focus, or 0 when the form passes. CheckSendFrame comes last on purpose:
// it may change references in the group, and no later check can then turn the form down.
int ValidateFrameForm(const FrameForm& form, FrameGroup& group, int mode, int slot, MessagePort& messages,
                      Owner owner) {
  if (!ValidateFrameName(form.name, group, mode, slot, messages, owner)) return frame_ctl::kName;

  // An area is checked only while AreaShown holds for the form, and an empty one is accepted.
  if (AreaShown(form) && !form.area.empty() && !IsValidArea(form.area)) {
    std::string_view word = LoadString(form.direction == kDirectionSend ? str::kSend : str::kReceive);
    ErrorText(messages, owner,
              FormatC(LoadString(str::kInvalidArea), {word}) + "\n" +
                  FormatC(LoadString(str::kAllowedRange), {LoadString(str::kAllowedArea)}));
    return frame_ctl::kArea;
  }

  if (int focus = CheckSegments(form, messages, owner)) return focus;

  // CheckSegments passes over unused rows, so a form without any segment gets through it and is
  // caught here.
  if (std::all_of(form.segments.begin(), form.segments.end(),
                  [](const SegmentRow& row) { return row.kind == SEGMENT_NONE; })) {
    Error(messages, owner, str::kNoSegment);
    return frame_ctl::kKind;
  }

  if (form.direction == kDirectionSend) return CheckSendFrame(form, group, mode, slot, messages, owner);
  return CheckResponseFrame(form, group, messages, owner);
}

int StoreFrameForm(const FrameForm& form, FrameGroup& group, int mode, int slot, MessagePort& messages, Owner owner) {
  // Each test below runs only while slotOk still holds, so the slot is known to be in range before
  // frames[slot] is read.
  bool slotOk = IsFrameEditMode(mode) && slot >= 0 && slot < kMaxFrames;
  if (slotOk && EditsStoredFrame(mode)) slotOk = bool(group.frames[slot]);
  if (slotOk && mode == INSERT_RECEIVE) slotOk = !group.frames[kMaxFrames - 1];  // the last frame has room to move
  // Adding needs an empty slot, where editing needs a filled one.
  if (slotOk && (mode == ADD_RECEIVE || mode == ADD_SEND)) slotOk = !group.frames[slot];
  if (!slotOk) {
    Error(messages, owner, str::kEditingError);
    return -1;
  }

  // The frame is built aside and put in place only once every part converted.
  FrameDef frame = EditsStoredFrame(mode) ? *group.frames[slot] : FrameDef{};
  SetText(frame.name, form.name);
  // The record counts directions from 1 and the form from 0, so form value 0 is stored as 1.
  frame.direction = uint16_t(form.direction + 1);
  // Only the fields of the chosen direction are written; in an edited frame the others keep what
  // was stored.
  if (form.direction == kDirectionReceive) {
    SetText(frame.responseFrameName, form.responseFrameName);
    SetText(frame.area, form.area);
  } else {
    frame.immediateResponse = form.immediateResponse ? 1 : 0;
    if (frame.immediateResponse == 1) SetText(frame.area, form.area);
  }

  std::vector<uint8_t> scratch;
  for (int k = 0; k < kSegments; ++k) {
    const SegmentRow& row = form.segments[k];
    Segment& s = frame.segments[k];
    // An unused row, or one of unknown kind, resets the whole segment, so nothing of its earlier
    // content stays.
    if (row.kind < CONST || row.kind > SKIP) {
      s = Segment{};
      continue;
    }
    s.kind = uint16_t(row.kind);
    s.dataFormat = row.ascii ? ASCII : HEX;
    if (row.kind == CONST) {
      int count = ParseConstData(row, scratch);
      if (count < 0) {
        Error(messages, owner, str::kEditingError);
        return -1;
      }
      // Cleared first, so that bytes of a longer earlier value do not remain behind a shorter one.
      std::fill(std::begin(s.data), std::end(s.data), 0);
      std::copy_n(scratch.begin(), count, s.data);
      s.length = uint16_t(count);
    } else {
      std::optional<uint16_t> length = ParseSegmentLength(row.size);
      if (!length) {
        Error(messages, owner, str::kEditingError);
        return -1;
      }
      s.length = *length;
    }
  }

  if (EditsStoredFrame(mode))
    *group.frames[slot] = frame;
  else
    InsertFrame(group, slot, mode == INSERT_RECEIVE, frame);
  return 0;
}

// Gives an entry for each field whether it passes or not, and changes nothing. Fields are judged
// one by one: a total over the limit, a segment after FFFF or a broken link does not show here.
std::vector<FieldCheck> FrameFormChecks(const FrameForm& form) {
  std::vector<FieldCheck> checks;
  const std::string nameRule = FormatC(LoadString(str::kAllowedCharacters), {unsigned(kFrameTextLimit)});
  // Where char is signed, a byte of 0x80 or more is negative and would pass the test without the
  // cast.
  const bool nameOk = !form.name.empty() && std::all_of(form.name.begin(), form.name.end(),
                                                        [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  checks.push_back({frame_ctl::kName, nameRule, nameOk, {}});
  checks.push_back({frame_ctl::kArea,
                    std::string(LoadString(str::kAllowedArea)),
                    !AreaShown(form) || form.area.empty() || IsValidArea(form.area),
                    {}});
  checks.push_back(
      {frame_ctl::kResponse, FormatC(LoadString(str::kAllowedUpToCharacters), {unsigned(kFrameTextLimit)}), true, {}});
  std::vector<uint8_t> scratch;
  for (int k = 0; k < kSegments; ++k) {
    const SegmentRow& row = form.segments[size_t(k)];
    const bool isConst = row.kind == CONST;
    const bool used = row.kind != SEGMENT_NONE;
    // Each row yields a data and a size entry; the one its kind does not use passes.
    checks.push_back({frame_ctl::kData + k,
                      std::string(LoadString(row.ascii ? str::kAllowedAsciiData : str::kAllowedHexData)),
                      !used || !isConst || ParseConstData(row, scratch) > 0,
                      {}});
    checks.push_back({frame_ctl::kSize + k, std::string(LoadString(str::kAllowedSegmentSize)),
                      !used || isConst || ParseSegmentLength(row.size).has_value(), " 0123456789Ff"});
  }
  return checks;
}

// Goes on past a bad segment, unlike CheckSegments: sizes of 4 and 10 and one that does not parse
// give 4, 10 and -1, with a total of 14.
FrameByteCount CountFrameBytes(const FrameForm& form) {
  FrameByteCount count;
  const bool immediate = form.direction == kDirectionSend && form.immediateResponse;
  count.limit = immediate ? kImmediateFrameLimit : kFrameLimit;
  std::vector<uint8_t> scratch;
  for (int k = 0; k < kSegments; ++k) {
    const SegmentRow& row = form.segments[size_t(k)];
    int& bytes = count.segments[size_t(k)];
    if (row.kind == SEGMENT_NONE) continue;
    if (row.kind == CONST) {
      bytes = ParseConstData(row, scratch);
    } else {
      std::optional<uint16_t> length = ParseSegmentLength(row.size);
      // An open length counts as 0 because its real size is not known from the form; toEnd reports
      // it instead.
      bytes = !length ? -1 : *length == kLengthToEnd ? 0 : int(*length);
      if (length == kLengthToEnd) count.toEnd = true;
    }
    if (bytes > 0) count.total += unsigned(bytes);
  }
  return count;
}

// `out` is written only when the result is CONVERTED, so on failure the caller's text stays as it
// was.
Conversion ConvertConstData(const std::string& text, bool toAscii, std::string& out) {
  SegmentRow row;
  // The text is still in the format being left, the opposite of the one asked for.
  row.ascii = !toAscii;
  row.data = text;
  std::vector<uint8_t> bytes;
  const int n = ParseConstData(row, bytes);
  if (n < 0) return Conversion::NOT_PARSED;
  if (!toAscii) {
    out = FormatHexData(bytes.data(), size_t(n));
    return Conversion::CONVERTED;
  }
  std::string ascii;
  // Bytes can parse as hex and still have no ASCII form, which is reported apart from a text that
  // does not parse.
  if (FormatAsciiData(bytes.data(), size_t(n), ascii) < 0) return Conversion::NO_ASCII_FORM;
  out = std::move(ascii);
  return Conversion::CONVERTED;
}

}  // namespace orna
