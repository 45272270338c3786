// The commands on frame files: info, export, import, resave.
#pragma once

#include "cli/command.h"

namespace orna::cli {

int RunInfo(const std::vector<std::string>& args, CommandIo io);
int RunExport(const std::vector<std::string>& args, CommandIo io);
int RunImport(const std::vector<std::string>& args, CommandIo io);
int RunResave(const std::vector<std::string>& args, CommandIo io);

}  // namespace orna::cli
