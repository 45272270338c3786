// What the online commands share: the terminal's ports, the option parsers, and
// connecting around the work. Each command is a file of its own that uses them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/line_trace.h"
#include "cli/online_terminal.h"
#include "cli/terminal_messages.h"
#include "link/link_config.h"
#include "link/port_names.h"
#include "online/context.h"
#include "online/write.h"
#include "platform/profile.h"
#include "platform/ticks.h"

namespace orna {

struct ProjectModel;

// The ports of a command on the terminal, and what its links are opened with: the
// serial and network channels, COM names as the editor binds them, the trace when
// asked for.
struct TerminalPorts {
  // Quiet and the trace as the command's options say.
  TerminalPorts(const cli::Arguments& a, cli::CommandIo io);
  ~TerminalPorts();
  std::ostream& err;
  cli::TerminalMessages messages;
  TerminalProgress progress;
  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress};
  std::unique_ptr<Profile> bindings;      // the settings file
  std::unique_ptr<cli::LineTrace> trace;  // with --trace or --trace-file
  std::string traceError;                 // why --trace-file could not be opened
  bool traceSecrets = false;              // --trace-secrets: the password as it is
  LinkConfig line;
};

namespace online_cli {

// The values the options take, as their usage errors name them.
inline constexpr std::string_view kSlotValues = "0..55";
inline constexpr std::string_view kWhatValues = "params, frames, all";
inline constexpr std::string_view kCpuValues = "single, a, b";

// The port forms that every online command takes.
inline constexpr cli::OptionDef kPortOption{"port", "PORT",
                                            "COM1..COM8 as bound in the settings file Orna32.ini,\n"
                                            "a device path (/dev/ttyUSB0, ./plc: a relative one\n"
                                            "needs a slash), tcp://HOST:PORT (a raw TCP serial\n"
                                            "server) or rfc2217://HOST:PORT (Telnet with serial\n"
                                            "port control)"};
inline constexpr cli::OptionDef kCpuOption{"cpu", "CPU", "single, a or b (default single)", false, "single a b"};
inline constexpr cli::OptionDef kSlotOption{"slot", "N", "the module's slot, 0..55"};
inline constexpr cli::OptionDef kWhatOption{"what", "WHAT", "params, frames or all", false, "params frames all"};
inline constexpr cli::OptionDef kJsonOption{"json", "", "print the result as one JSON object"};
inline constexpr cli::OptionDef kTraceOption{"trace", "",
                                             "print each frame and reply on the line to stderr, with\n"
                                             "the time, direction, hex and text (the password masked)"};
inline constexpr cli::OptionDef kTraceFileOption{"trace-file", "FILE",
                                                 "the same into FILE, which only its owner may read"};
inline constexpr cli::OptionDef kTraceSecretsOption{"trace-secrets", "",
                                                    "show the e-mail password in the trace as it is"};

inline constexpr cli::OptionDef kInteractiveOption{"i,interactive", "",
                                                   "ask the operation's questions on the terminal\n"
                                                   "(without it none is asked: a script needs nothing)"};

// The paragraph that every command on the line ends its description with.
#define ORNA_CONNECT_NOTE                                                           \
  "Connects to the PLC and disconnects after the work. Ctrl-C cancels what runs\n"  \
  "as the progress window's Cancel does and still disconnects (exit status 130);\n" \
  "a second Ctrl-C ends the program at once.\n"

// Each parser gives nullopt for a value it does not take.
std::optional<std::string> ParsePortOption(const std::optional<std::string>& text);
std::optional<int16_t> ParseCpuOption(const std::optional<std::string>& text);
std::optional<int32_t> ParseSlotOption(const std::optional<std::string>& text);
std::optional<int32_t> ParseWhatOption(const std::optional<std::string>& text);

// The line, the slot, the part of the image and the CPU that write, verify and read work on.
struct TransferTarget {
  std::string port;
  int32_t slot = 0;
  int32_t what = 0;
  int16_t cpu = 0;

  TransferChoice Choice() const { return TransferChoice{slot, 232, what}; }
};

// The target from the options; on a missing or wrong one, the usage error is told
// and its exit status left in `status`.
std::optional<TransferTarget> ParseTransferTarget(const cli::Arguments& a, cli::CommandIo io,
                                                  const std::string& command, int& status);

// Opens the frame file that goes to the module or is compared with it. A damaged
// parameter block opens with the defaults, which are not the file's: that counts as failed.
bool OpenWholeFrameFile(TerminalPorts& t, ProjectModel& model, const std::string& file);

// "basic parameters", "frame data" or both, as the write and read dialogs name them.
std::string WhatText(int32_t what);

// On a terminal, and unless quiet, says on stderr what the command now does
// ("Writing basic parameters to slot 3 through /dev/ttyUSB0").
void Tell(TerminalPorts& t, const cli::Arguments& a, const std::string& statement);

// With --interactive the questions are asked on the terminal; false (a usage error
// told) when standard input is none.
bool AskWhenInteractive(TerminalPorts& t, const cli::Arguments& a, cli::CommandIo io, int& status);

// The port of --port, a COM name bound as the settings file says now (read once,
// here); nullopt after the reason is told when the settings file exists but cannot
// be read.
std::optional<PortChoice> ChooseTerminalPort(TerminalPorts& t, const std::string& port);
// Connects, runs the work, disconnects; Ctrl-C cancels and still disconnects (130).
// A COM name while the settings cannot be read: the reason, 2.
int RunConnected(TerminalPorts& t, const std::string& port, int16_t cpuMode, const std::function<int()>& work);
// Runs the command with the application object the serial port's notifiers need.
int WithCoreApplication(int (*work)(const cli::Arguments&, cli::CommandIo), const cli::Arguments& a, cli::CommandIo io);

template <int (*Work)(const cli::Arguments&, cli::CommandIo)>
int WithApplication(const cli::Arguments& a, cli::CommandIo io) {
  return WithCoreApplication(Work, a, io);
}

}  // namespace online_cli
}  // namespace orna
