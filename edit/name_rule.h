// The name rule that groups and frames share, and the look-up of a frame by name.
// Names are compared exactly and case-sensitively.
#pragma once

#include <string_view>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

enum class NameKind { GROUP, FRAME };

// 1..16 characters, each below 0x80, and unique. GROUP: among model.groups except
// the one at model.currentGroup. FRAME: among the frames of the current group
// except the target slot (model.currentFrameSlot) when model.editMode edits a
// stored frame. Shows str::kInvalidName or str::kNameAlreadyExists on failure.
bool ValidateName(std::string_view text, NameKind kind, const ProjectModel& model, MessagePort& messages,
                  Owner owner = nullptr);

// The frame form of the rule, for a group and a target slot given directly.
bool ValidateFrameName(std::string_view text, const FrameGroup& group, int mode, int slot, MessagePort& messages,
                       Owner owner = nullptr);

// The frame of the first occupied slot, of all 20, whose name equals the text.
const FrameDef* FindFrameByName(const FrameGroup& group, std::string_view name);

}  // namespace orna
