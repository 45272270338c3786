// What a project must pass before anything of a write goes to the module. The
// editor's Write, `orna write` and the plant's write (its command and its window)
// all run these, before the line is used, so that each refuses the same projects
// with the same words.
#pragma once

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

// The image must build for the module (the limits of its blocks), and, for a fast
// module with e-mail in use, every enabled event must name a message the module can
// send (CheckEventMessages). False after the box of the first check that fails,
// which says what is wrong and where to put it right.
[[nodiscard]] bool CheckBeforeWrite(const ProjectModel& model, MessagePort& messages, Owner owner);

}  // namespace orna
