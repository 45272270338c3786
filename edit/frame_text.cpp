/*
 * Builds display strings from frame, segment and group records, taking the wording from string
 * resources and the names through GetText. FormatSegmentLine is the shared piece:
 * FormatSegmentText joins its lines, and the frame strip cuts the value back out of the same line,
 * so both show one wording. The summary grows by appending parts in a fixed order, and which parts
 * appear depends on the direction.
 */
#include "edit/frame_text.h"

#include <algorithm>

#include "common/c_format.h"
#include "common/text_field.h"
#include "fields/segment_codec.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr size_t kSegmentTextMax = 2000;

// Length 4 gives "4 byte"; kLengthToEnd is a marker, not a count, and gives "FFFF".
std::string LengthValue(uint16_t length) {
  if (length == kLengthToEnd) return "FFFF";
  return FormatC("%u byte", {unsigned(length)});
}

}  // namespace

std::string FormatFrameListLine(int slot, const FrameDef& frame) {
  return FormatC("%02d %s", {slot, GetText(frame.name)});
}

std::string FormatSegmentLine(const Segment& segment) {
  std::string label;
  std::string value;
  // A length read from a file may claim more than the 32 data bytes the record has.
  size_t dataLength = std::min<size_t>(segment.length, kConstDataMax);
  switch (segment.kind) {
    case CONST:
      // Any format other than HEX is shown as ASCII.
      if (segment.dataFormat == HEX) {
        label = LoadString(str::kHex);
        value = FormatHexData(segment.data, dataLength);
      } else {
        label = LoadString(str::kAscii);
        FormatAsciiData(segment.data, dataLength, value);  // on a byte >= 0x80 the text made before it
      }
      break;
    case ARRAY:
      label = LoadString(str::kArray);
      value = LengthValue(segment.length);
      break;
    case SKIP:
      label = LoadString(str::kSkip);
      value = LengthValue(segment.length);
      break;
    default:
      // A kind no editor writes (only a damaged file has it): no label, just the length.
      value = LengthValue(segment.length);
      break;
  }
  // SegmentValue in frame_strip.cpp searches for this exact "\t: ", so the two must change
  // together.
  return FormatC("%s\t: %s", {label, value});
}

std::string FormatSegmentText(const FrameDef& frame) {
  std::string text;
  for (const Segment& s : frame.segments) {
    // Empty slots may lie between used ones; they leave no blank line.
    if (s.kind == SEGMENT_NONE) continue;
    text += FormatSegmentLine(s);
    text += "\r\n";
  }
  // The limit counts characters, line ends included, so a cut can fall inside a line.
  if (text.size() > kSegmentTextMax) text.resize(kSegmentTextMax);
  return text;
}

std::string FormatFrameSummary(const FrameDef& frame) {
  std::string text;
  if (frame.direction == SEND)
    text = LoadString(str::kSend);
  else if (frame.direction == RECEIVE)
    text = LoadString(str::kReceive);
  else
    text = LoadString(str::kBlank);

  // No space before the unit here: 12 gives ", 12byte", where a segment line has "12 byte".
  uint16_t length = FrameDataLength(&frame);
  if (length == kLengthToEnd)
    text += FormatC(", %s", {"FFFF"});
  else
    text += FormatC(", %ubyte", {unsigned(length)});

  std::string area = GetText(frame.area);
  // A send frame shows its area only together with the immediate response. Every other direction,
  // blank included, goes on below, where response and area appear independently.
  if (frame.direction == SEND) {
    if (frame.immediateResponse == 1) {
      text += LoadString(str::kImmediateResponseSending);
      if (!area.empty()) text += FormatC(LoadString(str::kSendingAreaSuffix), {area});
    }
    return text;
  }
  std::string response = GetText(frame.responseFrameName);
  if (!response.empty()) text += FormatC(LoadString(str::kImmediateResponseSuffix), {response});
  if (!area.empty()) text += FormatC(LoadString(str::kReceivingAreaSuffix), {area});
  return text;
}

std::string FormatPanelCaption(const FrameDef* frame, int slot) {
  if (!frame) return std::string(LoadString(str::kFrameInformation));
  return FormatC("%s[%02d:%s]", {LoadString(str::kFrameInformation), slot, GetText(frame->name)});
}

std::string FormatAsciiLabel(const FrameGroup* group) {
  // Only 2 reads as set; 1 and any other value read as none.
  if (!group) return std::string();
  return std::string(LoadString(group->asciiConversion == 2 ? str::kAsciiConversionSet : str::kAsciiConversionNone));
}

}  // namespace orna
