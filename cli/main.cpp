// `orna`, the command line of Orna Editor: one command per row of the table.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/diff_command.h"
#include "cli/file_commands.h"
#include "cli/online_commands.h"
#include "cli/report_command.h"
#include "orna_version.h"

namespace {

using namespace orna::cli;

int RunReport(const std::vector<std::string>& args, CommandIo) { return orna::RunReportCommand(args); }

const Command kCommands[] = {
    {"info", "show what a frame file holds", RunInfo},
    {"export", "write a frame file as JSON", RunExport},
    {"import", "make a frame file from JSON", RunImport},
    {"resave", "open a frame file and save it again", RunResave},
    {"diff", "show what differs between two frame files", RunDiff},
    {"write", "write a frame file into the module", RunWriteCommand},
    {"read", "read the module into a frame file", RunReadCommand},
    {"memory", "dump module memory", RunMemoryCommand},
    {"remote", "read or write the remote parameters", RunRemoteCommand},
    {"report", "write the project report of a frame file as a PDF", RunReport},
};

void Usage(std::ostream& out) {
  out << "usage: orna COMMAND [ARGUMENTS]   (orna COMMAND --help for each)\n"
      << "Orna Editor " << orna::build::kVersionText << ", the command line.\n\ncommands:\n";
  for (const Command& c : kCommands)
    out << "  " << std::string(c.name).append(10 - std::string(c.name).size(), ' ') << c.summary << "\n";
  out << "\nexit status: 0 done, 1 the operation failed, 2 bad usage\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandIo io{std::cout, std::cerr};
  if (args.empty()) {
    Usage(io.err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(io.out);
    return kExitDone;
  }
  for (const Command& c : kCommands)
    if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()), io);
  io.err << "orna: unknown command " << args[0] << "\n";
  Usage(io.err);
  return kExitUsage;
}
