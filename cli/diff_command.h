// `orna diff A.ent B.ent [--json]`.
#pragma once

#include "cli/command.h"

namespace orna::cli {

// Exit status as diff(1): 0 the same, 1 different, 2 trouble.
int RunDiff(const std::vector<std::string>& args, CommandIo io);

}  // namespace orna::cli
