// `orna`, the command line of Orna Editor: one command per row of the table.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_table.h"
#include "cli/file_commands.h"
#include "cli/online_commands.h"
#include "cli/report_command.h"

namespace {

using namespace orna::cli;

const Command* const kCommands[] = {
    &kInfoCommand, &kExportCommand, &kImportCommand, &kResaveCommand, &kWriteCommand,
    &kReadCommand, &kMemoryCommand, &kRemoteCommand, &kReportCommand,
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  return RunCommandLine(kCommands, words, CommandIo{std::cout, std::cerr});
}
