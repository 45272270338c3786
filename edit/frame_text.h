// The texts with which the main window shows frames: list lines, the summary,
// the segment lines and the panel caption. Pure functions of the model.
#pragma once

#include <string>

#include "model/project.h"

namespace orna {

// "%02d %s": the slot and the frame's name.
std::string FormatFrameListLine(int slot, const FrameDef& frame);

// "%s\t: %s": the segment's label and value (no line end).
std::string FormatSegmentLine(const Segment& segment);

// One FormatSegmentLine + "\r\n" per present segment, in slot order, at most 2000 characters.
std::string FormatSegmentText(const FrameDef& frame);

// The one-line summary: direction word, length part, immediate-response and area parts.
std::string FormatFrameSummary(const FrameDef& frame);

// "Frame information" without a frame, else "%s[%02d:%s]".
std::string FormatPanelCaption(const FrameDef* frame, int slot);

// "ASCII Conversion : set" / "ASCII Conversion : none"; empty without a group.
std::string FormatAsciiLabel(const FrameGroup* group);

}  // namespace orna
