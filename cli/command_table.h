// The top level of `orna`: finds the command named by the first word and hands
// it the rest; answers --help, --version and `orna help COMMAND` itself.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace orna::cli {

int RunCommandLine(CommandTable commands, const std::vector<std::string>& words, CommandIo io);

// The overall help: Usage lines, one line per command, the options of `orna` itself.
std::string TopHelpText(CommandTable commands);

// The command a mistyped word most likely meant, or nullptr when none is close.
const Command* NearestCommand(CommandTable commands, std::string_view word);

}  // namespace orna::cli
