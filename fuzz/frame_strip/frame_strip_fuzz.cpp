// Frame strips of arbitrary frames, as a damaged file can hold them: kinds no
// editor writes, lengths past the data, segments behind an open one. Nothing may
// crash, and the picture must keep its promises: boxes side by side across the
// width, every label inside its box.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "edit/frame_strip.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckLayout(const orna::StripLayout& l, double width) {
  constexpr double e = 1e-6;
  double x = 0;
  for (const orna::StripBox& b : l.boxes) {
    Check(b.rect.x > x - e && b.rect.x < x + e);
    x = b.rect.Right();
    Check(b.lines.size() >= 2);
    for (const orna::StripLabel& line : b.lines)
      Check(line.rect.x >= b.rect.x - e && line.rect.Right() <= b.rect.Right() + e);
  }
  if (!l.boxes.empty()) Check(l.width >= width - e && x > l.width - e && x < l.width + e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orna::FrameDef frame;
  // The frame's header fields that the strip reads, then the eight segments.
  constexpr size_t kHeader = 4 + sizeof frame.responseFrameName;
  if (size < kHeader) return 0;
  frame.direction = uint16_t(data[0] | data[1] << 8);
  frame.immediateResponse = uint16_t(data[2] | data[3] << 8);
  std::memcpy(frame.responseFrameName, data + 4, sizeof frame.responseFrameName);
  size_t at = kHeader;
  for (orna::Segment& s : frame.segments) {
    if (size - at < 6) break;
    s.kind = uint16_t(data[at] | data[at + 1] << 8);
    s.length = uint16_t(data[at + 2] | data[at + 3] << 8);
    s.dataFormat = uint16_t(data[at + 4] | data[at + 5] << 8);
    at += 6;
    size_t n = std::min(size - at, sizeof s.data);
    std::memcpy(s.data, data + at, n);
    at += n;
  }
  orna::FrameShape shape = orna::DecodeFrameShape(frame);
  for (double scale : {1.0, 2.0}) {
    orna::StripMetrics m{scale, 14 * scale, [scale](const std::string& t) { return 7 * scale * double(t.size()); }};
    for (double width : {0.0, 300.0, 2000.0})
      CheckLayout(orna::LayoutFrameStrip(shape, width * scale, m), width * scale);
  }
  return 0;
}
