// What a change of the project can touch: everything a file holds, and the group
// shown with it. The undo history keeps one per step and names the step from two.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/project.h"

namespace orna {

struct ProjectContent {
  ModuleKind moduleKind = ORNA;
  std::vector<FrameGroup> groups;
  int16_t currentGroup = -1;  // restored, not compared
  BasicParams basicParams;
  EmailSettings emailSettings;
  std::array<AddressEntry, kAddressEntries> addressBook{};
  std::array<std::optional<MailMessage>, kMessageSlots> mailMessages;
};

// Whether both hold the same project, record for record (the shown group aside).
bool SameContent(const ProjectContent& a, const ProjectContent& b);

}  // namespace orna
