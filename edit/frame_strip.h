// The frame's layout as a strip of its segments: which bytes of the telegram each
// segment takes, and where the boxes, offsets and labels of its picture stand for
// a given width. Plain data; the views draw it, the report prints it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/project.h"

namespace orna {

// "CONST", "ARRAY", "SKIP"; "?" for any other kind.
std::string SegmentKindText(uint16_t kind);

// One present segment, in slot order.
struct StripSegment {
  int slot = 0;  // 0..7 (Segment 1..8)
  uint16_t kind = SEGMENT_NONE;
  uint32_t offset = 0;      // first byte within the frame's data
  uint16_t length = 0;      // bytes, as the segment text gives them; kLengthToEnd when open
  bool open = false;        // ARRAY/SKIP of length FFFF: runs to the end of the frame
  bool offsetKnown = true;  // false behind an open segment (only a damaged frame has one there)
  std::string kindText;     // "CONST", "ARRAY", "SKIP"; "?" for a kind no editor writes
  std::string lengthText;   // "4 byte" or "FFFF"
  std::string dataText;     // CONST: the value the segment line shows; else empty
};

struct FrameShape {
  std::vector<StripSegment> segments;
  uint32_t boundedLength = 0;  // bytes up to the open segment, or the whole frame
  bool openEnd = false;        // an open segment makes the frame run to its end
  // "Immediate Response: S1" for a receive frame that names its answer,
  // "Immediate Response Sending" for a send frame marked so; empty otherwise.
  std::string linkText;
};

// The shape of the frame the panel's text describes.
FrameShape DecodeFrameShape(const FrameDef& frame);

struct StripRect {
  double x = 0, y = 0, width = 0, height = 0;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
};

struct StripLabel {
  StripRect rect;
  std::string text;
};

struct StripBox {
  StripRect rect;
  uint16_t kind = SEGMENT_NONE;
  bool open = false;              // drawn without a right edge, running on
  std::vector<StripLabel> lines;  // kind, length, and the CONST data when it fits
  StripLabel offset;              // the start offset, under the box's left edge
  std::string tip;                // every fact of the segment in one line
};

struct StripLayout {
  std::vector<StripBox> boxes;
  StripLabel endOffset;  // the frame's length under the last edge; empty text when open
  StripLabel link;       // the immediate-response link; empty text without one
  double width = 0;      // at least the width asked for when there are boxes
  double height = 0;
};

// How the pictures measure: device units per point (1 on a 96-dpi screen is fine),
// the label line height and a label's width, both in device units.
struct StripMetrics {
  double scale = 1;
  double lineHeight = 14;
  std::function<double(const std::string&)> textWidth;
};

// The boxes fill `width` from x = 0, in segment order, each wide enough for its
// labels and the rest shared out by byte length. When even the narrowest boxes
// need more than `width`, the layout is wider and says so in `width`; no label is
// ever cut: one that does not fit is left out or replaced by its short form.
StripLayout LayoutFrameStrip(const FrameShape& shape, double width, const StripMetrics& metrics);

// The narrowest width at which every box shows its kind and length.
double MinimumStripWidth(const FrameShape& shape, const StripMetrics& metrics);

}  // namespace orna
