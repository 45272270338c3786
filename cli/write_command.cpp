// `orna write`: a frame file into the module of a slot.
#include "cli/online_shared.h"
#include "model/project.h"
#include "online/write.h"
#include "online/write_checks.h"

namespace orna {
namespace {

using namespace online_cli;

int WriteCommand(const cli::Arguments& a, cli::CommandIo io) {
  int usage = cli::kExitUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "write", usage);
  if (!target) return usage;
  if (a.Positionals().size() != 1) return cli::UsageError(a, io, "write needs one frame file");
  TerminalPorts t(a, io);
  if (!AskWhenInteractive(t, a, io, usage)) return usage;
  ProjectModel model;
  if (!OpenWholeFrameFile(t, model, a.Positionals()[0])) return cli::kExitFailed;
  // The checks the editor runs before its Write, with its words, before the line is used.
  t.messages.SetSubject(a.Positionals()[0]);
  const bool writable = CheckBeforeWrite(model, t.messages, nullptr);
  t.messages.SetSubject("");
  if (!writable) return cli::kExitFailed;
  Tell(t, a,
       "Writing " + WhatText(target->what) + " of " + a.Positionals()[0] + " to slot " + std::to_string(target->slot) +
           " through " + target->port);
  return RunConnected(t, target->port, target->cpu, [&] {
    return WriteToModule(model, target->Choice(), t.ctx) == OperationResult::DONE ? cli::kExitDone : cli::kExitFailed;
  });
}

}  // namespace

namespace cli {

extern const Command kWriteCommand;
const Command kWriteCommand{
    "write",
    "write a frame file into the module",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] FILE.ent",
    "Writes the parameters, the frames or both of a frame file into the module of a\n"
    "slot. Before the line is used it runs the checks of the editor's Write, with\n"
    "the same messages: a project too large for the module's blocks is refused, and\n"
    "so is a fast module's project whose e-mail events name a message the module\n"
    "cannot send: put the message right in the editor's E-Mail > Messages, choose\n"
    "another in E-Mail > Settings, or turn off Use E-Mail there.\n" ORNA_CONNECT_NOTE,
    {kPortOption, kCpuOption, kSlotOption, kWhatOption, kInteractiveOption, kTraceOption, kTraceFileOption,
     kTraceSecretsOption},
    WithApplication<WriteCommand>,
};

}  // namespace cli
}  // namespace orna
