// The commands on frame files: info, export, import, resave, diff.
#pragma once

#include "cli/command.h"

namespace orna::cli {

extern const Command kInfoCommand;
extern const Command kExportCommand;
extern const Command kImportCommand;
extern const Command kResaveCommand;
extern const Command kDiffCommand;

}  // namespace orna::cli
