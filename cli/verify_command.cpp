// `orna verify`: whether the module of a slot holds what a frame file would leave there.
#include <ostream>

#include "cli/difference_output.h"
#include "cli/online_shared.h"
#include "common/c_format.h"
#include "common/printable_bytes.h"
#include "model/project.h"
#include "online/verify.h"
#include "res/strings.h"

namespace orna {
namespace {

using namespace online_cli;

// verify answers as diff(1) does: 0 the module holds the file, 1 it differs, 2 trouble.
constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;

int VerifyCommand(const cli::Arguments& a, cli::CommandIo io) {
  int usage = cli::kExitUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "verify", usage);
  if (!target) return usage;
  if (a.Positionals().size() != 1) return cli::UsageError(a, io, "verify needs one frame file");
  const std::string& file = a.Positionals()[0];
  TerminalPorts t(a, io);
  ProjectModel model;
  if (!OpenWholeFrameFile(t, model, file)) {
    io.err << "orna verify: " << file << ": not compared\n";
    return kTrouble;
  }
  Tell(t, a,
       "Comparing " + WhatText(target->what) + " in slot " + std::to_string(target->slot) + " through " + target->port +
           " with " + file);
  std::optional<std::vector<Difference>> differences;
  int status = RunConnected(t, target->port, target->cpu, [&] {
    differences = VerifyModule(model, target->Choice(), t.ctx);
    return differences ? cli::kExitDone : cli::kExitFailed;
  });
  if (status == cli::kExitCancelled) return cli::kExitCancelled;
  if (status != cli::kExitDone) return kTrouble;
  const cli::DifferenceJson shape{"file", "module", [&](cli::JsonWriter& json) {
                                    json.Field("file", file);
                                    json.Field("slot", target->slot);
                                  }};
  if (!cli::PrintDifferences(io.out, *differences, a.Flag("json"), shape)) return kTrouble;
  // A match is said as plainly as a difference; JSON says it with its "same".
  if (differences->empty() && !a.Flag("json") && !a.Quiet()) {
    io.out << FormatC(LoadString(str::kSlotHoldsFile), {int(target->slot), TerminalPath(file)}) << "\n";
    if (!io.out.flush()) return kTrouble;
  }
  return differences->empty() ? kSame : kDifferent;
}

}  // namespace

namespace cli {

extern const Command kVerifyCommand;
const Command kVerifyCommand{
    "verify",
    "compare the module with a frame file",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] FILE.ent",
    "Reads the parameters, the frames or both from the module of a slot and compares\n"
    "them with what a write of the frame file would leave there. Each difference is\n"
    "printed on its own line: where it is (the group's and the frame's names among\n"
    "them), the field as the editor labels it, and the value in the file, then in\n"
    "the module. The e-mail password is never shown. Nothing is written. When the\n"
    "module holds the file, one line says so (none with -q).\n" ORNA_CONNECT_NOTE,
    {kPortOption,
     kCpuOption,
     kSlotOption,
     kWhatOption,
     {"json", "", "write the differences as one JSON object"},
     kTraceOption,
     kTraceFileOption,
     kTraceSecretsOption},
    WithApplication<VerifyCommand>,
    "Exit status: 0 the module holds the file, 1 different, 2 trouble (usage, a file\n"
    "that cannot be opened, a failed line), 130 cancelled by Ctrl-C.\n",
};

}  // namespace cli
}  // namespace orna
