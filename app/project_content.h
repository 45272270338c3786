// What a change of the project can touch: everything a file holds. The undo
// history keeps one per step and names the step from two.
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
  BasicParams basicParams;
  EmailSettings emailSettings;
  std::array<AddressEntry, kAddressEntries> addressBook{};
  std::array<std::optional<MailMessage>, kMessageSlots> mailMessages;
  // Whether the basic parameters are not the opened file's: an undo past the OK that
  // took them puts the refusal of a write with them back. No part of the comparison.
  bool paramsNotFromFile = false;
};

// Whether both hold the same project, record for record.
bool SameContent(const ProjectContent& a, const ProjectContent& b);

}  // namespace orna
