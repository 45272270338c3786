/*
 * Turns a stored frame into the text and choices the editor shows, and decides from such values
 * alone what is visible and which areas and sizes are valid. Nothing is kept between calls: each
 * function works from its arguments. LoadFrameForm and ParseSegmentLength have to agree on the
 * text of a size, where "FFFF" stands for kLengthToEnd.
 */
#include "edit/frame_form.h"

#include <algorithm>

#include "common/c_number.h"
#include "common/text_field.h"
#include "fields/segment_codec.h"

namespace orna {
namespace {

constexpr int kMaxSegmentLength = 2048;

bool IsFfff(std::string_view text) {
  if (text.size() != 4) return false;
  for (char c : text)
    if (c != 'F' && c != 'f') return false;
  return true;
}

// The ASCII text of stored data. Where the shared formatter stops at a byte of
// 0x80 or above, the editor keeps the byte as a typed character instead, so that
// opening and confirming a frame gives back the bytes it had.
std::string EditorAsciiText(const uint8_t* data, size_t length) {
  std::string text;
  size_t start = 0;
  // Each turn takes a run of bytes below 0x80, possibly empty, and the one high byte after it, so
  // it always moves on. For 41 42 90 43 (hex), the formatter gets 41 42, then 90 is added as it
  // is, then the formatter gets 43.
  while (start < length) {
    std::string part;
    size_t end = start;
    while (end < length && data[end] < 0x80) ++end;
    FormatAsciiData(data + start, end - start, part);
    text += part;
    if (end < length) text += char(data[end++]);
    start = end;
  }
  return text;
}

}  // namespace

bool IsFrameEditMode(int mode) {
  return mode == ADD_RECEIVE || mode == EDIT_RECEIVE || mode == INSERT_RECEIVE || mode == ADD_SEND || mode == EDIT_SEND;
}

bool EditsStoredFrame(int mode) { return mode == EDIT_RECEIVE || mode == EDIT_SEND; }

FrameForm LoadFrameForm(int mode, const FrameDef* frame) {
  FrameForm form;
  bool receive = mode == ADD_RECEIVE || mode == EDIT_RECEIVE || mode == INSERT_RECEIVE;
  form.direction = receive ? kDirectionReceive : kDirectionSend;
  // For the add and insert modes the frame is not read even if one is given; only the direction,
  // which comes from the mode, is set.
  if (!EditsStoredFrame(mode) || !frame) return form;

  form.name = GetText(frame->name);
  form.area = GetText(frame->area);
  // A receive frame carries a response name and a send frame the immediate flag; the other value
  // keeps its default.
  if (mode == EDIT_RECEIVE)
    form.responseFrameName = GetText(frame->responseFrameName);
  else
    form.immediateResponse = frame->immediateResponse == 1;

  for (int k = 0; k < kSegments; ++k) {
    const Segment& s = frame->segments[k];
    SegmentRow& row = form.segments[k];
    // A kind no editor writes opens as NONE, which is what confirming it stores.
    row.kind = s.kind <= SKIP ? int(s.kind) : int(SEGMENT_NONE);
    if (s.kind == CONST) {
      // A stored length above kConstDataMax is cut, so that the formatters read no further than
      // that.
      size_t length = std::min<size_t>(s.length, kConstDataMax);
      row.ascii = s.dataFormat == ASCII;
      row.data = row.ascii ? EditorAsciiText(s.data, length) : FormatHexData(s.data, length);
    } else if (s.kind == ARRAY || s.kind == SKIP) {
      row.size = s.length == kLengthToEnd ? "FFFF" : std::to_string(s.length);
    }
  }
  return form;
}

SegmentRowView SegmentRowVisibility(const SegmentRow& row) {
  SegmentRowView v;
  v.data = row.kind == CONST;
  v.ascii = row.kind == CONST;
  v.size = row.kind == ARRAY || row.kind == SKIP;
  // Follows the ASCII box whatever the kind, so a hidden data field has a limit as well.
  v.dataLimit = row.ascii ? kAsciiDataLimit : kHexDataLimit;
  return v;
}

bool AreaShown(const FrameForm& form) { return form.direction != kDirectionSend || form.immediateResponse; }

FrameFormView FrameFormVisibility(const FrameForm& form) {
  FrameFormView v;
  bool send = form.direction == kDirectionSend;
  v.areaLabelId = send ? str::kSendingArea : str::kReceivingArea;
  v.response = !send;
  v.immediate = send;
  v.area = AreaShown(form);
  for (int k = 0; k < kSegments; ++k) v.rows[k] = SegmentRowVisibility(form.segments[k]);
  return v;
}

bool IsValidArea(std::string_view text) {
  // Makes sure that the three prefix characters exist before they are read.
  if (text.size() < 3) return false;
  if (text[0] != '%' || (text[1] != 'M' && text[1] != 'm') || (text[2] != 'B' && text[2] != 'b')) return false;
  uint32_t value = 0;
  // Only success counts and the number is dropped: "%MB100" and a bare "%MB" pass, "%MB12x" fails
  // on the x.
  return ConvertsCompletely(text.substr(3), 10, value);
}

std::optional<uint16_t> ParseSegmentLength(std::string_view text) {
  // Tested first, because the text is a marker and not a decimal number.
  if (IsFfff(text)) return kLengthToEnd;
  std::optional<uint32_t> n = ReadDialogUnsigned(text);
  // "1" and "2048" pass, "0" and "2049" give nothing. The range is checked on 32 bits before the
  // cast below, which would otherwise turn 65537 into 1.
  if (!n || *n < 1 || *n > kMaxSegmentLength) return std::nullopt;
  return uint16_t(*n);
}

}  // namespace orna
