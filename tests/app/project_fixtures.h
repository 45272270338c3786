// Small projects for the shell's tests, made with the shared builders.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/editor_selection.h"
#include "support/project_builders.h"

namespace orna::testing {

// A frame as the shell's lists show it: one CONST byte unless told otherwise,
// with its segment count.
inline FrameDef ShellFrame(std::string_view name, FrameDirection direction,
                           std::initializer_list<Segment> segments = {ConstSegment({0x01})}) {
  FrameDef f = MakeFrame(name, direction, segments);
  f.segmentCount = uint16_t(segments.size());
  return f;
}

// A group with `receive` frames R0.. and then `send` frames S0.., in that slot order.
inline FrameGroup ShellGroup(std::string_view name, int receive, int send) {
  FrameGroup g = MakeGroup(name, 1);
  int slot = 0;
  for (int i = 0; i < receive; ++i) g.frames[slot++] = ShellFrame("R" + std::to_string(i), RECEIVE);
  for (int i = 0; i < send; ++i) g.frames[slot++] = ShellFrame("S" + std::to_string(i), SEND);
  g.frameCount = uint16_t(slot);
  return g;
}

// Adds the group; the first group added is the one shown.
inline void AddGroup(ProjectModel& model, EditorSelection& selection, FrameGroup group) {
  model.groups.push_back(std::move(group));
  if (selection.currentGroup < 0) selection.currentGroup = 0;
}

}  // namespace orna::testing
