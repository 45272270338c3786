// Small projects for the shell's tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text_field.h"
#include "model/project.h"

namespace orna::testing {

inline Segment ConstSegment(std::initializer_list<uint8_t> bytes, uint16_t format = HEX) {
  Segment s;
  s.kind = CONST;
  s.dataFormat = format;
  s.length = uint16_t(bytes.size());
  int i = 0;
  for (uint8_t b : bytes) s.data[i++] = b;
  return s;
}

inline Segment LengthSegment(uint16_t kind, uint16_t length) {
  Segment s;
  s.kind = kind;
  s.dataFormat = HEX;
  s.length = length;
  return s;
}

inline FrameDef MakeFrame(std::string_view name, FrameDirection direction,
                          std::initializer_list<Segment> segments = {ConstSegment({0x01})}) {
  FrameDef f;
  f.direction = direction;
  SetText(f.name, name);
  int k = 0;
  for (const Segment& s : segments) f.segments[k++] = s;
  f.segmentCount = uint16_t(k);
  return f;
}

// A group with `receive` frames R0.. and then `send` frames S0.., in that slot order.
inline FrameGroup MakeGroup(std::string_view name, int receive, int send) {
  FrameGroup g;
  SetText(g.name, name);
  g.asciiConversion = 1;
  int slot = 0;
  for (int i = 0; i < receive; ++i) g.frames[slot++] = MakeFrame("R" + std::to_string(i), RECEIVE);
  for (int i = 0; i < send; ++i) g.frames[slot++] = MakeFrame("S" + std::to_string(i), SEND);
  g.frameCount = uint16_t(slot);
  return g;
}

inline void AddGroup(ProjectModel& model, FrameGroup group) {
  model.groups.push_back(std::move(group));
  if (model.currentGroup < 0) model.currentGroup = 0;
}

}  // namespace orna::testing
