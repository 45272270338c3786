// The values of the frame editor (dialog 300) as the logic sees them, how a
// frame fills them, which controls they show, and the checks of a typed area
// and a typed segment size.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"
#include "res/strings.h"

namespace orna {

// Control ids of dialog 300; k = 0..7 for segments 1..8.
namespace frame_ctl {
inline constexpr int kName = 301;
inline constexpr int kDirection = 302;
inline constexpr int kArea = 303;
inline constexpr int kAreaLabel = 304;
inline constexpr int kResponse = 305;
inline constexpr int kResponseLabel = 306;
inline constexpr int kImmediate = 307;
inline constexpr int kKind = 310;  // + k
inline constexpr int kData = 320;  // + k
inline constexpr int kSize = 330;  // + k
inline constexpr int kSizeLabel = 340;
inline constexpr int kAscii = 350;
inline constexpr int kSegmentBox = 1000;
}  // namespace frame_ctl

inline constexpr int kHexDataLimit = 64;
inline constexpr int kAsciiDataLimit = 160;
inline constexpr int kSizeLimit = 4;
inline constexpr int kFrameTextLimit = 16;  // name, area, response frame name

// Direction list index: 0 "Send", 1 "Receive".
inline constexpr int kDirectionSend = 0;
inline constexpr int kDirectionReceive = 1;

struct SegmentRow {
  int kind = SEGMENT_NONE;  // kind list index 0..3
  std::string size;
  bool ascii = false;
  std::string data;
};

struct FrameForm {
  std::string name;
  std::string responseFrameName;
  std::string area;
  int direction = kDirectionSend;
  bool immediateResponse = false;
  std::array<SegmentRow, kSegments> segments;
};

// True for the five modes that open the frame editor.
bool IsFrameEditMode(int mode);
// True for EDIT_RECEIVE and EDIT_SEND: the target slot holds the frame being edited.
bool EditsStoredFrame(int mode);

// The form for a new frame, or filled from `frame` for EDIT_RECEIVE and EDIT_SEND.
FrameForm LoadFrameForm(int mode, const FrameDef* frame);

// What the form shows: a pure function of its values.
struct SegmentRowView {
  bool data = false;   // 320+k
  bool ascii = false;  // 350+k
  bool size = false;   // 330+k and its label 340+k
  int dataLimit = kHexDataLimit;
};

struct FrameFormView {
  bool area = false;                    // 303 and 304
  bool response = false;                // 305 and 306
  bool immediate = false;               // 307
  int areaLabelId = str::kSendingArea;  // string id of label 304
  std::array<SegmentRowView, kSegments> rows;
};

SegmentRowView SegmentRowVisibility(const SegmentRow& row);
FrameFormView FrameFormVisibility(const FrameForm& form);

// Whether the area check runs: the area is shown.
bool AreaShown(const FrameForm& form);

// "%MB" in any case, then a remainder that converts completely strtoul-style
// (blanks and a sign taken, empty passes, no digit fails). No range check.
bool IsValidArea(std::string_view text);

// A typed ARRAY/SKIP size: 1..2048 in decimal (leading blanks skipped), or "FFFF"
// in any case for kLengthToEnd. Empty when the text is neither.
std::optional<uint16_t> ParseSegmentLength(std::string_view text);

}  // namespace orna
