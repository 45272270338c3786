// `orna read`: the module of a slot into a frame file.
#include <ostream>

#include "cli/online_shared.h"
#include "files/file_io.h"
#include "model/project_file.h"
#include "online/read.h"

namespace orna {
namespace {

using namespace online_cli;

class NoFileDialogs final : public FileDialogs {
 public:
  bool ChooseSaveFile(Owner, std::string&, std::string&) override { return false; }
  bool ChooseOpenFile(Owner, std::string&, std::string&) override { return false; }
};

int ReadCommand(const cli::Arguments& a, cli::CommandIo io) {
  int usage = cli::kExitUsage;
  const std::optional<TransferTarget> target = ParseTransferTarget(a, io, "read", usage);
  if (!target) return usage;
  auto kind = a.Get("kind");
  auto output = a.Get("output");
  if (kind && *kind != "orna" && *kind != "vorna") return cli::InvalidValue(a, io, "kind", "orna, vorna");
  if (!output || output->empty() || !a.Positionals().empty()) return cli::UsageError(a, io, "read needs -o FILE.ent");
  // A file that cannot be written is told before the line is used, not after the read.
  if (std::string reason; !CheckOutputTarget(*output, reason)) {
    io.err << "orna read: " << *output << ": cannot write: " << reason << "\n";
    return cli::kExitFailed;
  }
  TerminalPorts t(a, io);
  if (!AskWhenInteractive(t, a, io, usage)) return usage;
  // Where the password lies in the frames a read brings is known only once they are
  // read: the trace cannot mask it, so it is traced only when asked for as it is.
  if (t.trace && !t.traceSecrets && target->what != OPTION_PARAMS)
    return cli::UsageError(a, io,
                           "--trace: the frames a read brings may hold the e-mail password, which cannot be "
                           "masked before it is read; add --trace-secrets, or trace --what params");
  ProjectModel model;
  ReadOptions options;
  if (kind)
    model.moduleKind = *kind == "vorna" ? VORNA : ORNA;
  else
    options.kindFromBlock = true;
  Tell(t, a,
       "Reading " + WhatText(target->what) + " from slot " + std::to_string(target->slot) + " through " + target->port +
           " into " + *output);
  int status = RunConnected(t, target->port, target->cpu, [&] {
    return ReadFromModule(model, target->Choice(), t.ctx, options) == OperationResult::DONE ? cli::kExitDone
                                                                                          : cli::kExitFailed;
  });
  // The file is written only for a read that went through, so a failure never
  // leaves a half project in it.
  if (status != cli::kExitDone) return status;
  model.filePath = *output;
  t.messages.SetSubject(*output);
  NoFileDialogs dialogs;
  return SaveProject(model, FileUi{t.messages, dialogs, nullptr}, false) == 0 ? cli::kExitDone : cli::kExitFailed;
}

}  // namespace

namespace cli {

extern const Command kReadCommand;
const Command kReadCommand{
    "read",
    "read the module into a frame file",
    "--port=PORT --slot=N --what=WHAT [OPTIONS] -o FILE.ent",
    "Reads the module of a slot into a frame file. The module kind is taken from the\n"
    "block's name unless --kind is given; the file is written only when everything\n"
    "asked for was read.\n" ORNA_CONNECT_NOTE,
    {kPortOption,
     kCpuOption,
     kSlotOption,
     kWhatOption,
     {"kind", "KIND", "orna or vorna (default: from the block's name)", false, "orna vorna"},
     {"o,output", "FILE.ent", "the frame file to write"},
     kInteractiveOption,
     kTraceOption,
     kTraceFileOption,
     kTraceSecretsOption},
    WithApplication<ReadCommand>,
};

}  // namespace cli
}  // namespace orna
