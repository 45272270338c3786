#include "cli/online_shared.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "common/c_number.h"
#include "common/text_field.h"
#include "online/connect.h"
#include "link/line_priority.h"
#include "link/network_address.h"
#include "link/port_names.h"
#include "link/port_channels.h"
#include "model/project_file.h"
#include "settings/editor_settings.h"
#include "settings/profile_file.h"

namespace orna {

// "COM3" means what the editor's Port dialog bound it to; a device path is used as it is.
TerminalPorts::TerminalPorts(const cli::Arguments& a, cli::CommandIo io)
    : err(io.err),
      messages(io.err, cli::Who(a), true, a.Quiet()),
      progress(a.Quiet()),
      bindings(std::make_unique<ProfileFile>(DefaultSettingsPath())),
      traceSecrets(a.Flag("trace-secrets")),
      line(PortLinkConfig(false)) {
  if (auto path = a.Get("trace-file")) {
    if (std::FILE* file = cli::OpenTraceFile(*path, traceError))
      trace = std::make_unique<cli::LineTrace>(file);
    else
      traceError = *path + ": cannot write: " + traceError;
  } else if (a.Flag("trace")) {
    trace = std::make_unique<cli::LineTrace>(io.err);
  }
  if (trace) line.byteTrace = trace->Sink();
}

TerminalPorts::~TerminalPorts() = default;

namespace online_cli {

std::optional<int32_t> ParseSlotOption(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::optional<uint32_t> v = ReadDialogUnsigned(*text);
  if (!v || *v >= uint32_t(kSlotCount) || text->find(' ') != std::string::npos) return std::nullopt;
  return int32_t(*v);
}

std::optional<int32_t> ParseWhatOption(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (*text == "params") return OPTION_PARAMS;
  if (*text == "frames") return OPTION_FRAMES;
  if (*text == "all") return OPTION_ALL;
  return std::nullopt;
}

std::optional<int16_t> ParseCpuOption(const std::optional<std::string>& text) {
  if (!text || *text == "single") return int16_t(0);
  if (*text == "a") return int16_t(1);
  if (*text == "b") return int16_t(2);
  return std::nullopt;
}

// A device path is taken from the working folder; a COM name or a network port is left as it is.
std::optional<std::string> ParsePortOption(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  if (text->find('/') == std::string::npos || text->front() == '/' || IsNetworkPortName(*text)) return *text;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(*text, ec);
  return ec ? *text : absolute.lexically_normal().string();
}

std::optional<TransferTarget> ParseTransferTarget(const cli::Arguments& a, cli::CommandIo io,
                                                  const std::string& command, int& status) {
  auto port = ParsePortOption(a.Get("port"));
  auto slot = ParseSlotOption(a.Get("slot"));
  auto what = ParseWhatOption(a.Get("what"));
  auto cpu = ParseCpuOption(a.Get("cpu"));
  // An option that is missing is told as missing, one that is given but wrong as invalid.
  if (!port)
    status = cli::UsageError(a, io, command + " needs --port");
  else if (!slot && !a.Get("slot"))
    status = cli::UsageError(a, io, command + " needs --slot 0..55");
  else if (!slot)
    status = cli::InvalidValue(a, io, "slot", kSlotValues);
  else if (!what && !a.Get("what"))
    status = cli::UsageError(a, io, command + " needs --what params|frames|all");
  else if (!what)
    status = cli::InvalidValue(a, io, "what", kWhatValues);
  else if (!cpu)
    status = cli::InvalidValue(a, io, "cpu", kCpuValues);
  else
    return TransferTarget{*port, *slot, *what, *cpu};
  return std::nullopt;
}

std::string WhatText(int32_t what) {
  if (what == OPTION_PARAMS) return "basic parameters";
  if (what == OPTION_FRAMES) return "frame data";
  return "basic parameters and frame data";
}

void Tell(TerminalPorts& t, const cli::Arguments& a, const std::string& statement) {
  if (a.Quiet() || !StandardErrorIsTerminal()) return;
  t.err << t.messages.Who() << ": " << statement << "\n" << std::flush;
}

bool AskWhenInteractive(TerminalPorts& t, const cli::Arguments& a, cli::CommandIo io, int& status) {
  if (!a.Flag("interactive")) return true;
  if (!StandardInputIsTerminal()) {
    status = cli::UsageError(a, io, "--interactive asks on a terminal, and standard input is none");
    return false;
  }
  t.messages.AskOn(&std::cin);
  return true;
}

bool OpenWholeFrameFile(TerminalPorts& t, ProjectModel& model, const std::string& file) {
  t.messages.SetSubject(file);
  const bool opened = OpenProjectInput(model, t.messages, nullptr, file) == 0 && !model.modified;
  t.messages.SetSubject("");
  // The password goes out in the frame block: the trace shows it as "**".
  if (opened && t.trace && !t.traceSecrets) t.trace->Mask(GetText(model.emailSettings.password));
  return opened;
}

// The status of the work, also when only the disconnect failed after it (a warning
// says so). A Ctrl-C cancels what runs, connect included, and the disconnect
// follows all the same.
std::optional<PortChoice> ChooseTerminalPort(TerminalPorts& t, const std::string& port) {
  PortChoice choice = ChoosePort(port, t.bindings.get());
  if (choice.unbound.empty()) return choice;
  t.err << t.messages.Who() << ": " << choice.unbound << "\n" << std::flush;
  return std::nullopt;
}

int RunConnected(TerminalPorts& t, const std::string& port, int16_t cpuMode, const std::function<int()>& work) {
  if (!t.traceError.empty()) {
    t.err << t.messages.Who() << ": " << t.traceError << "\n";
    return cli::kExitFailed;
  }
  // A COM name that binds to nothing known is not a line to some default device.
  std::optional<PortChoice> chosen = ChooseTerminalPort(t, port);
  if (!chosen) return cli::kExitUsage;
  LinkState state;
  state.config = t.line;
  state.port = std::move(*chosen);
  state.cpuMode = cpuMode;
  FixedCpuChooser chooser(cpuMode);
  NoLinkMenu menu;
  LinkContext link = LinkOf(state, t.messages, nullptr, SteadyTicks());
  // What the line says is about the port.
  t.messages.SetSubject(port);
  InterruptGuard interrupt;
  interrupt.Watch(state.link);
  t.ctx.link = &state.link;
  auto cancelled = [&] {
    if (!interrupt.Interrupted()) return false;
    t.err << t.messages.Who() << ": cancelled\n" << std::flush;
    state.link.ClearCancel();
    return true;
  };
  if (!Connect(state, link, chooser, menu)) {
    if (!cancelled()) return cli::kExitFailed;
    // The PLC may have taken the connect request before the Ctrl-C: it is told
    // goodbye, after its reply to the connect is out of the way.
    if (state.link.Open(state.port, state.config)) {
      state.link.MarkAbandoned();
      Disconnect(state, link, menu);
    }
    return cli::kExitCancelled;
  }
  int status = work();
  if (cancelled()) status = cli::kExitCancelled;
  if (!Disconnect(state, link, menu) && status == cli::kExitDone) {
    // The work is done and stays done: only the goodbye to the PLC failed.
    t.err << t.messages.Who() << ": " << port << ": warning: the work was done, but the PLC was not disconnected\n"
          << std::flush;
  }
  return status;
}

int WithCoreApplication(int (*work)(const cli::Arguments&, cli::CommandIo), const cli::Arguments& a,
                        cli::CommandIo io) {
  std::unique_ptr<QCoreApplication> app;
  static int argc = 1;
  static char name[] = "orna";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  PreferPromptWakeUps();
  return work(a, io);
}

}  // namespace online_cli
}  // namespace orna
