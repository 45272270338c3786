// The name rule that groups and frames share, and the look-up of a frame by name.
// Names are compared exactly and case-sensitively.
#pragma once

#include <string_view>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

// 1..16 characters, each below 0x80, and unique among model.groups except the
// one at `exceptGroup` (-1, or an index past the last, for a group still to be
// added). Shows str::kInvalidName or str::kNameAlreadyExists on failure.
bool ValidateGroupName(std::string_view text, const ProjectModel& model, int exceptGroup, MessagePort& messages,
                       Owner owner = nullptr);

// The frame form of the rule: unique among the frames of the group except the
// target slot when `mode` edits a stored frame.
bool ValidateFrameName(std::string_view text, const FrameGroup& group, int mode, int slot, MessagePort& messages,
                       Owner owner = nullptr);

// The frame of the first occupied slot, of all 20, whose name equals the text.
const FrameDef* FindFrameByName(const FrameGroup& group, std::string_view name);

}  // namespace orna
