// `orna`, the command line of Orna Editor: one command per row of the table.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_table.h"
#include "common/program_arguments.h"
#include "console/message_output.h"

// One row per command, in the order `orna --help` lists them. Each command is an
// `extern const Command` defined in a file of its own, so adding one is a row here
// and its file.
#define ORNA_COMMAND_ROWS(ROW) \
  ROW(kInfoCommand)            \
  ROW(kExportCommand)          \
  ROW(kImportCommand)          \
  ROW(kResaveCommand)          \
  ROW(kDiffCommand)            \
  ROW(kFrameCommand)           \
  ROW(kWriteCommand)           \
  ROW(kReadCommand)            \
  ROW(kVerifyCommand)          \
  ROW(kMemoryCommand)          \
  ROW(kScanCommand)            \
  ROW(kRemoteCommand)          \
  ROW(kPlantCommand)           \
  ROW(kReportCommand)          \
  ROW(kCompletionCommand)

namespace orna::cli {
#define ORNA_DECLARE_COMMAND(name) extern const Command name;
ORNA_COMMAND_ROWS(ORNA_DECLARE_COMMAND)
}  // namespace orna::cli

namespace {

using namespace orna::cli;

#define ORNA_COMMAND_ENTRY(name) &name,
const Command* const kCommands[] = {ORNA_COMMAND_ROWS(ORNA_COMMAND_ENTRY)};

}  // namespace

int main(int argc, char** argv) {
  orna::UseBinaryStandardStreams();
  orna::SendQtMessagesToStandardError();
  std::vector<std::string> words = orna::ProgramArguments(argc, argv);
  return RunCommandLine(kCommands, words, CommandIo{std::cout, std::cerr});
}
