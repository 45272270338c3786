#include "cli/online_commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/profile_file.h"
#include "app/settings.h"
#include "cli/command.h"
#include "cli/online_terminal.h"
#include "cli/terminal_messages.h"
#include "common/c_number.h"
#include "link/connection.h"
#include "link/line_priority.h"
#include "link/serial_port_channel.h"
#include "model/project_file.h"
#include "online/memory.h"
#include "online/read.h"
#include "online/remote.h"
#include "online/write.h"

namespace orna {
namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

const char kUsageText[] =
    "Online commands (the port is COM1..COM8 or a device path such as /dev/ttyUSB0):\n"
    "  orna write  --port P [--cpu single|a|b] --slot N --what params|frames|all FILE.ent\n"
    "  orna read   --port P [--cpu single|a|b] --slot N --what params|frames|all [--kind orna|vorna] -o FILE.ent\n"
    "  orna memory --port P [--cpu single|a|b] --slot N --address HEX [--pages K]\n"
    "  orna remote read  --port P\n"
    "  orna remote write --port P [--self N] [--mother N] [--interval MS]\n"
    "                    [--emergency latch|user|clear] [--media NAME]\n"
    "Each of write, read and memory connects to the PLC and disconnects after its work.\n"
    "read takes the module kind from the block's name unless --kind is given; the file is\n"
    "written only when everything asked for was read. Media names: AUTO, 10M/HALF(AUI),\n"
    "10M/FULL, 100M/HALF, 100M/FULL, FX/100M/HALF, FX/100M/FULL.\n"
    "  --trace   log every byte on the line to stderr (it includes the module image,\n"
    "            e-mail password too)\n"
    "  --help    this text\n"
    "Ctrl-C cancels what runs (as the progress window's Cancel does) and still disconnects;\n"
    "a second Ctrl-C ends the program at once.\n"
    "Exit status: 0 done, 1 the operation failed, 2 bad usage.\n";

// Where a command writes: its results on out, messages and usage errors on err.
struct Streams {
  std::ostream& out;
  std::ostream& err;
};

int UsageError(Streams io, const std::string& problem) {
  io.err << "orna: " << problem << "\n" << kUsageText;
  return kUsage;
}

std::optional<int32_t> ParseSlot(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::optional<uint32_t> v = ReadDialogUnsigned(*text);
  if (!v || *v >= uint32_t(kSlotCount) || text->find(' ') != std::string::npos) return std::nullopt;
  return int32_t(*v);
}

std::optional<int32_t> ParseWhat(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (*text == "params") return OPTION_PARAMS;
  if (*text == "frames") return OPTION_FRAMES;
  if (*text == "all") return OPTION_ALL;
  return std::nullopt;
}

std::optional<int16_t> ParseCpu(const std::optional<std::string>& text) {
  if (!text || *text == "single") return int16_t(0);
  if (*text == "a") return int16_t(1);
  if (*text == "b") return int16_t(2);
  return std::nullopt;
}

// The ports of a command on the terminal.
struct Terminal {
  explicit Terminal(Streams io) : err(io.err), messages(io.err, true) {}
  std::ostream& err;
  cli::TerminalMessages messages;
  TerminalProgress progress;
  OnlineContext ctx{messages, nullptr, SteadyTicks(), NoEvents(), progress};
};

void PrepareLine(bool trace) {
  InstallSerialPortChannels();
  EnableLinkTrace(trace);
  // "COM3" means what the editor's Port dialog bound it to; a device path is used as it is.
  static ProfileFile settings(DefaultSettingsPath());
  SetPortProfile(&settings);
}

// Connects, runs the work, disconnects; the status of the work, or 1 when the
// disconnect failed after it. A Ctrl-C cancels what runs, connect included, and the
// disconnect follows all the same.
template <typename Work>
int Connected(Terminal& t, const std::string& port, int16_t cpuMode, Work work) {
  LinkState state;
  state.portOverride = port;
  state.CpuMode = cpuMode;
  FixedCpuChooser chooser(cpuMode);
  NoLinkMenu menu;
  LinkContext link = LinkOf(state, t.messages, nullptr, SteadyTicks());
  InterruptGuard interrupt;
  interrupt.Watch(state.link);
  t.ctx.link = &state.link;
  auto cancelled = [&] {
    if (!interrupt.Interrupted()) return false;
    t.err << "Cancelled.\n" << std::flush;
    state.link.ClearCancel();
    return true;
  };
  if (Connect(state, link, chooser, menu) != 0) {
    if (!cancelled()) return kFailed;
    // The PLC may have taken the connect request before the Ctrl-C: it is told
    // goodbye, after its reply to the connect is out of the way.
    if (state.link.Open(LinkPortName(state))) {
      state.link.MarkAbandoned();
      Disconnect(state, link, menu);
    }
    return kFailed;
  }
  int status = work();
  if (cancelled()) status = kFailed;
  if (Disconnect(state, link, menu) != 0) return kFailed;
  return status;
}

int WriteCommand(const std::vector<std::string>& args, Streams io) {
  cli::Arguments a(args, {"--port", "--cpu", "--slot", "--what"}, {"--trace"});
  if (a.Help()) return io.out << kUsageText, kDone;
  if (!a.Error().empty()) return UsageError(io, a.Error());
  auto port = a.Get("--port");
  auto slot = ParseSlot(a.Get("--slot"));
  auto what = ParseWhat(a.Get("--what"));
  auto cpu = ParseCpu(a.Get("--cpu"));
  if (!port || port->empty()) return UsageError(io, "write needs --port");
  if (!slot) return UsageError(io, "write needs --slot 0..55");
  if (!what) return UsageError(io, "write needs --what params|frames|all");
  if (!cpu) return UsageError(io, "--cpu is single, a or b");
  if (a.Positionals().size() != 1) return UsageError(io, "write needs one frame file");
  PrepareLine(a.Flag("--trace"));
  Terminal t(io);
  ProjectModel model;
  if (OpenProjectFile(model, t.messages, nullptr, a.Positionals()[0]) != 0) return kFailed;
  return Connected(t, *port, *cpu, [&] {
    int r = PressWrite(model, TransferChoice{*slot, 232, *what}, t.ctx);
    CloseWriteDialog(model);
    return r == 0 ? kDone : kFailed;
  });
}

class NoFileDialogs final : public FileDialogs {
 public:
  bool ChooseSaveFile(Owner, std::string&, std::string&) override { return false; }
  bool ChooseOpenFile(Owner, std::string&, std::string&) override { return false; }
};

int ReadCommand(const std::vector<std::string>& args, Streams io) {
  cli::Arguments a(args, {"--port", "--cpu", "--slot", "--what", "--kind", "-o", "--output"}, {"--trace"});
  if (a.Help()) return io.out << kUsageText, kDone;
  if (!a.Error().empty()) return UsageError(io, a.Error());
  auto port = a.Get("--port");
  auto slot = ParseSlot(a.Get("--slot"));
  auto what = ParseWhat(a.Get("--what"));
  auto cpu = ParseCpu(a.Get("--cpu"));
  auto kind = a.Get("--kind");
  auto output = a.Get("-o");
  if (!output) output = a.Get("--output");
  if (!port || port->empty()) return UsageError(io, "read needs --port");
  if (!slot) return UsageError(io, "read needs --slot 0..55");
  if (!what) return UsageError(io, "read needs --what params|frames|all");
  if (!cpu) return UsageError(io, "--cpu is single, a or b");
  if (kind && *kind != "orna" && *kind != "vorna") return UsageError(io, "--kind is orna or vorna");
  if (!output || output->empty() || !a.Positionals().empty()) return UsageError(io, "read needs -o FILE.ent");
  PrepareLine(a.Flag("--trace"));
  Terminal t(io);
  ProjectModel model;
  ReadOptions options;
  if (kind)
    model.moduleKind = *kind == "vorna" ? VORNA : ORNA;
  else
    options.kindFromBlock = true;
  int status = Connected(t, *port, *cpu, [&] {
    return PressRead(model, TransferChoice{*slot, 232, *what}, t.ctx, options) == 0 ? kDone : kFailed;
  });
  // The file is written only for a read that went through, so a failure never
  // leaves a half project in it.
  if (status != kDone) return status;
  model.filePath = *output;
  NoFileDialogs dialogs;
  return SaveProject(model, FileUi{t.messages, dialogs, nullptr}, false) == 0 ? kDone : kFailed;
}

int MemoryCommand(const std::vector<std::string>& args, Streams io) {
  cli::Arguments a(args, {"--port", "--cpu", "--slot", "--address", "--pages"}, {"--trace"});
  if (a.Help()) return io.out << kUsageText, kDone;
  if (!a.Error().empty()) return UsageError(io, a.Error());
  auto port = a.Get("--port");
  auto slot = ParseSlot(a.Get("--slot"));
  auto cpu = ParseCpu(a.Get("--cpu"));
  auto address = a.Get("--address");
  std::optional<uint32_t> pages = uint32_t(1);
  if (auto p = a.Get("--pages")) pages = ReadDialogUnsigned(*p);
  if (!port || port->empty()) return UsageError(io, "memory needs --port");
  if (!slot) return UsageError(io, "memory needs --slot 0..55");
  if (!cpu) return UsageError(io, "--cpu is single, a or b");
  if (!pages || *pages == 0 || *pages > 256) return UsageError(io, "--pages is 1..256");
  std::string text = address.value_or("");
  // The same rules as the dialog's address field.
  if (!address || !MemoryButtonAddress(MemoryButton::READ, *slot, text))
    return UsageError(io, "memory needs --address HEX");
  if (!a.Positionals().empty()) return UsageError(io, "unexpected " + a.Positionals()[0]);
  PrepareLine(a.Flag("--trace"));
  Terminal t(io);
  return Connected(t, *port, *cpu, [&] {
    for (uint32_t page = 0; page < *pages; ++page) {
      std::string dump;
      MemoryButton button = page == 0 ? MemoryButton::READ : MemoryButton::NEXT;
      if (PressMemoryButton(button, *slot, text, t.ctx, dump) != 0) return kFailed;
      for (size_t pos; (pos = dump.find("\r\n")) != std::string::npos;) dump.erase(pos, 1);
      io.out << dump << std::flush;
    }
    return kDone;
  });
}

std::optional<int> ListIndex(const std::string& text, std::string_view (*name)(int), int count,
                             const std::vector<std::string>& aliases = {}) {
  for (int i = 0; i < count; ++i)
    if (text == name(i) || (i < int(aliases.size()) && text == aliases[size_t(i)])) return i;
  return std::nullopt;
}

int RemoteCommand(const std::vector<std::string>& args, Streams io) {
  cli::Arguments a(args, {"--port", "--self", "--mother", "--interval", "--emergency", "--media"}, {"--trace"});
  if (a.Help()) return io.out << kUsageText, kDone;
  if (!a.Error().empty()) return UsageError(io, a.Error());
  auto port = a.Get("--port");
  if (a.Positionals().size() != 1 || (a.Positionals()[0] != "read" && a.Positionals()[0] != "write"))
    return UsageError(io, "remote needs read or write");
  if (!port || port->empty()) return UsageError(io, "remote needs --port");
  const bool write = a.Positionals()[0] == "write";
  RemoteForm form;
  if (write) {
    form.self = a.Get("--self").value_or(form.self);
    form.mother = a.Get("--mother").value_or(form.mother);
    form.interval = a.Get("--interval").value_or(form.interval);
    if (auto e = a.Get("--emergency")) {
      auto i = ListIndex(*e, EmergencyText, kEmergencyChoices, {"latch", "user", "clear"});
      if (!i) return UsageError(io, "--emergency is latch, user or clear");
      form.emergency = *i;
    }
    if (auto m = a.Get("--media")) {
      auto i = ListIndex(*m, MediaText, kMediaChoices, {"auto"});
      if (!i) return UsageError(io, "unknown --media " + *m);
      form.media = *i;
    }
  } else {
    for (const char* option : {"--self", "--mother", "--interval", "--emergency", "--media"})
      if (a.Flag(option)) return UsageError(io, "remote read takes only --port");
  }
  PrepareLine(a.Flag("--trace"));
  Terminal t(io);
  LinkState state;
  state.portOverride = *port;
  Link line;
  InterruptGuard interrupt;
  interrupt.Watch(line);
  if (write) {
    int r = RemoteWrite(form, state, line, t.messages, nullptr, SteadyTicks());
    if (interrupt.Interrupted()) t.err << "Cancelled.\n" << std::flush;
    return r == 0 ? kDone : r == -1 ? kFailed : kUsage;
  }
  int r = RemoteRead(form, state, line, t.messages, nullptr, SteadyTicks());
  if (interrupt.Interrupted()) t.err << "Cancelled.\n" << std::flush;
  if (r != 0) return kFailed;
  io.out << "Self Station: " << form.self << "\nMother Station: " << form.mother
         << "\nTx Interval (msec): " << form.interval
         << "\nEmergency Data: " << (form.emergency < 0 ? "(none)" : EmergencyText(form.emergency))
         << "\nMedia: " << (form.media < 0 ? "(none)" : MediaText(form.media)) << "\n";
  return kDone;
}

int RunOnline(std::string_view command, const std::vector<std::string>& args, Streams io) {
  // The serial port's notifiers need an application object.
  std::unique_ptr<QCoreApplication> app;
  static int argc = 1;
  static char name[] = "orna";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  PreferPromptWakeUps();
  if (command == "write") return WriteCommand(args, io);
  if (command == "read") return ReadCommand(args, io);
  if (command == "memory") return MemoryCommand(args, io);
  if (command == "remote") return RemoteCommand(args, io);
  return UsageError(io, "unknown command " + std::string(command));
}

}  // namespace

std::string OnlineCommandsUsage() { return kUsageText; }

int RunOnlineCommand(std::string_view command, const std::vector<std::string>& args) {
  return RunOnline(command, args, Streams{std::cout, std::cerr});
}

namespace cli {

int RunWriteCommand(const std::vector<std::string>& args, CommandIo io) {
  return RunOnline("write", args, Streams{io.out, io.err});
}
int RunReadCommand(const std::vector<std::string>& args, CommandIo io) {
  return RunOnline("read", args, Streams{io.out, io.err});
}
int RunMemoryCommand(const std::vector<std::string>& args, CommandIo io) {
  return RunOnline("memory", args, Streams{io.out, io.err});
}
int RunRemoteCommand(const std::vector<std::string>& args, CommandIo io) {
  return RunOnline("remote", args, Streams{io.out, io.err});
}

}  // namespace cli

}  // namespace orna
