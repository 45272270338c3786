// What the online commands share: the terminal's ports, the option parsers, and
// connecting around the work. The commands in files of their own use them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/online_terminal.h"
#include "cli/terminal_messages.h"
#include "link/link_config.h"
#include "online/context.h"
#include "platform/profile.h"
#include "platform/ticks.h"

namespace orna {

// The ports of a command on the terminal, and what its links are opened with: the
// serial and network channels, COM names as the editor binds them, the trace when
// asked for.
struct TerminalPorts {
  explicit TerminalPorts(cli::CommandIo io, bool quiet = false, bool trace = false);
  ~TerminalPorts();
  std::ostream& err;
  cli::TerminalMessages messages;
  TerminalProgress progress;
  OnlineContext ctx{messages, nullptr, SteadyTicks(), progress};
  std::unique_ptr<Profile> bindings;  // the settings file
  LinkConfig line;
};

namespace online_cli {

// The port forms that every online command takes.
inline constexpr cli::OptionDef kPortOption{"port", "PORT",
                                            "COM1..COM8 as bound in the settings file Orna32.ini,\n"
                                            "a device path (/dev/ttyUSB0, ./plc: a relative one\n"
                                            "needs a slash), tcp://HOST:PORT (a raw TCP serial\n"
                                            "server) or rfc2217://HOST:PORT (Telnet with serial\n"
                                            "port control)"};
inline constexpr cli::OptionDef kCpuOption{"cpu", "CPU", "single, a or b (default single)"};
inline constexpr cli::OptionDef kTraceOption{"trace", "",
                                             "log every byte on the line to stderr (it includes the\n"
                                             "module image, e-mail password too)"};

std::optional<std::string> ParsePortOption(const std::optional<std::string>& text);
std::optional<int16_t> ParseCpuOption(const std::optional<std::string>& text);
// Connects, runs the work, disconnects; Ctrl-C cancels and still disconnects (130).
int RunConnected(TerminalPorts& t, const std::string& port, int16_t cpuMode, const std::function<int()>& work);
// Runs the command with the application object the serial port's notifiers need.
int WithCoreApplication(int (*work)(const cli::Arguments&, cli::CommandIo), const cli::Arguments& a, cli::CommandIo io);

}  // namespace online_cli
}  // namespace orna
