// Verifying the module of a slot against the project: the blocks of the chosen
// option are received as a read receives them, into a scratch model, and compared
// with what a write of the project would leave in the module. The project itself
// is never touched.
#pragma once

#include <optional>
#include <vector>

#include "compare/project_compare.h"
#include "model/project.h"
#include "online/context.h"
#include "online/write.h"

namespace orna {

// The records a transfer option carries.
CompareScope ScopeOfOption(int32_t option);

// The project as the module would hold it after a write of it: its blocks built for
// the module, then decoded back as a read decodes them. nullopt after the build's
// message (a project too large for one block).
std::optional<ProjectModel> ProjectAsWritten(const ProjectModel& project, MessagePort& messages, Owner owner);

// Compares the module with the project: the option's block(s) from the slot, then the comparison in the
// option's scope (the module's values second). nullopt after a reported failure or a
// silent Cancel; an empty list when the module holds the project.
std::optional<std::vector<Difference>> VerifyModule(const ProjectModel& project, const TransferChoice& choice,
                                                    OnlineContext& ctx);

}  // namespace orna
