#include "edit/frame_strip.h"

#include <algorithm>
#include <string_view>

#include "common/c_format.h"
#include "common/text_field.h"
#include "edit/frame_text.h"

namespace orna {
namespace {

// The value part of the segment line, so that the strip says what the text says.
std::string SegmentValue(const Segment& segment) {
  std::string line = FormatSegmentLine(segment);
  constexpr std::string_view kSeparator = "\t: ";
  size_t at = line.find(kSeparator);
  return at == std::string::npos ? line : line.substr(at + kSeparator.size());
}

struct Sizes {
  double pad, gap, tick, minBox;
};

Sizes SizesOf(const StripMetrics& m) { return {4 * m.scale, 6 * m.scale, 4 * m.scale, 28 * m.scale}; }

double Width(const StripMetrics& m, const std::string& text) { return text.empty() ? 0 : m.textWidth(text); }

// The length line from its long form to its short form; the last one always fits
// a box of the minimum width.
std::vector<std::string> LengthForms(const StripSegment& s) {
  if (s.open) return {s.lengthText + " to end", s.lengthText};
  return {s.lengthText, FormatC("%u", {unsigned(s.length)})};
}

std::string OffsetText(const StripSegment& s) { return s.offsetKnown ? FormatC("%u", {unsigned(s.offset)}) : "?"; }

std::string EndText(const FrameShape& shape) {
  return shape.openEnd ? std::string() : FormatC("%u", {unsigned(shape.boundedLength)});
}

// Each box's width with its length in the long form (`comfortable`) or the short one.
std::vector<double> BoxWidths(const FrameShape& shape, const StripMetrics& m, bool comfortable) {
  const Sizes z = SizesOf(m);
  std::vector<double> widths;
  for (size_t i = 0; i < shape.segments.size(); ++i) {
    const StripSegment& s = shape.segments[i];
    std::vector<std::string> forms = LengthForms(s);
    double content = std::max(Width(m, s.kindText), Width(m, comfortable ? forms.front() : forms.back()));
    // Offsets stand left-aligned at each left edge: a box is at least as wide as
    // its own offset, and the last one also holds the end offset at its right edge.
    double offsets = Width(m, OffsetText(s)) + z.gap;
    if (i + 1 == shape.segments.size() && !shape.openEnd) offsets += Width(m, EndText(shape));
    widths.push_back(std::max({z.minBox, content + 2 * z.pad, offsets}));
  }
  return widths;
}

double Sum(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum;
}

// Bytes decide the share of the spare width; an open segment counts as the
// largest bounded one, so that it neither vanishes nor swamps the rest.
std::vector<double> Weights(const FrameShape& shape) {
  double largest = 1;
  for (const StripSegment& s : shape.segments)
    if (!s.open) largest = std::max<double>(largest, s.length);
  std::vector<double> weights;
  for (const StripSegment& s : shape.segments) weights.push_back(s.open ? largest : std::max<double>(s.length, 1));
  return weights;
}

StripLabel Centered(const StripMetrics& m, const std::string& text, double x, double width, double y) {
  double w = Width(m, text);
  return {{x + (width - w) / 2, y, w, m.lineHeight}, text};
}

std::string TipOf(const StripSegment& s) {
  std::string tip = FormatC("Segment %d: %s, offset %s, %s", {s.slot + 1, s.kindText, OffsetText(s), s.lengthText});
  if (s.open) tip += " to the end of the frame";
  if (!s.dataText.empty()) tip += ", " + s.dataText;
  return tip;
}

}  // namespace

std::string SegmentKindText(uint16_t kind) {
  switch (kind) {
    case CONST:
      return "CONST";
    case ARRAY:
      return "ARRAY";
    case SKIP:
      return "SKIP";
    default:
      return "?";
  }
}

FrameShape DecodeFrameShape(const FrameDef& frame) {
  FrameShape shape;
  uint32_t offset = 0;
  for (int j = 0; j < kSegments; ++j) {
    const Segment& seg = frame.segments[j];
    if (seg.kind == SEGMENT_NONE) continue;
    StripSegment s;
    s.slot = j;
    s.kind = seg.kind;
    s.length = seg.length;
    // Any length FFFF runs to the end, as the frame's data length counts it.
    s.open = seg.length == kLengthToEnd;
    s.offsetKnown = !shape.openEnd;
    s.offset = s.offsetKnown ? offset : 0;
    s.kindText = SegmentKindText(seg.kind);
    std::string value = SegmentValue(seg);
    if (seg.kind == CONST) {
      s.dataText = value;
      s.lengthText = s.open ? "FFFF" : FormatC("%u byte", {unsigned(seg.length)});
    } else {
      s.lengthText = value;
    }
    if (!shape.openEnd) {
      if (s.open)
        shape.openEnd = true;
      else
        offset += seg.length;
    }
    shape.segments.push_back(std::move(s));
  }
  shape.boundedLength = offset;

  if (frame.direction == SEND) {
    if (frame.immediateResponse == 1) shape.linkText = "Immediate Response Sending";
  } else {
    std::string response = GetText(frame.responseFrameName);
    if (!response.empty()) shape.linkText = "Immediate Response: " + response;
  }
  return shape;
}

double MinimumStripWidth(const FrameShape& shape, const StripMetrics& metrics) {
  return std::max(Sum(BoxWidths(shape, metrics, false)), Width(metrics, shape.linkText));
}

StripLayout LayoutFrameStrip(const FrameShape& shape, double width, const StripMetrics& metrics) {
  const Sizes z = SizesOf(metrics);
  StripLayout layout;
  // The link line is as wide as it needs; the boxes then run under all of it.
  const double target = std::max(width, Width(metrics, shape.linkText));
  std::vector<double> widths = BoxWidths(shape, metrics, true);
  if (Sum(widths) > target) widths = BoxWidths(shape, metrics, false);
  const double spare = std::max(0.0, target - Sum(widths));
  const std::vector<double> weights = Weights(shape);
  const double weightSum = Sum(weights);
  for (size_t i = 0; i < widths.size(); ++i) widths[i] += spare * weights[i] / weightSum;

  // The boxes first, to know how many label lines the tallest one holds.
  size_t lineCount = 0;
  double x = 0;
  for (size_t i = 0; i < shape.segments.size(); ++i) {
    const StripSegment& s = shape.segments[i];
    StripBox box;
    box.kind = s.kind;
    box.open = s.open;
    box.tip = TipOf(s);
    box.rect = {x, 0, widths[i], 0};
    double inner = widths[i] - 2 * z.pad;
    std::vector<std::string> texts{s.kindText};
    std::vector<std::string> forms = LengthForms(s);
    auto fits = std::find_if(forms.begin(), forms.end(),
                             [&](const std::string& form) { return Width(metrics, form) <= inner; });
    texts.push_back(fits == forms.end() ? forms.back() : *fits);
    if (!s.dataText.empty() && Width(metrics, s.dataText) <= inner) texts.push_back(s.dataText);
    double y = z.pad;
    for (const std::string& t : texts) {
      box.lines.push_back(Centered(metrics, t, x, widths[i], y));
      y += metrics.lineHeight;
    }
    lineCount = std::max(lineCount, texts.size());
    layout.boxes.push_back(std::move(box));
    x += widths[i];
  }

  double boxHeight = layout.boxes.empty() ? 0 : 2 * z.pad + double(lineCount) * metrics.lineHeight;
  double offsetTop = boxHeight + z.tick;
  for (size_t i = 0; i < layout.boxes.size(); ++i) {
    StripBox& box = layout.boxes[i];
    box.rect.height = boxHeight;
    std::string text = OffsetText(shape.segments[i]);
    box.offset = {{box.rect.x, offsetTop, Width(metrics, text), metrics.lineHeight}, text};
  }
  double bottom = boxHeight;
  if (!layout.boxes.empty()) {
    bottom = offsetTop + metrics.lineHeight;
    std::string end = EndText(shape);
    double w = Width(metrics, end);
    layout.endOffset = {{x - w, offsetTop, w, metrics.lineHeight}, end};
  }
  if (!shape.linkText.empty()) {
    double top = layout.boxes.empty() ? 0 : bottom + z.pad;
    layout.link = {{0, top, Width(metrics, shape.linkText), metrics.lineHeight}, shape.linkText};
    bottom = top + metrics.lineHeight;
  }
  layout.width = layout.boxes.empty() ? layout.link.rect.width : x;
  layout.height = bottom;
  return layout;
}

}  // namespace orna
