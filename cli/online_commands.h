// The online commands of the command line: write, read, memory and remote, each
// against the PLC on a serial port (a COM name or a device path).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace orna {

// `command` is "write", "read", "memory" or "remote"; `args` are the words after it.
// Exit status: 0 done, 1 the operation failed (its messages on stderr), 2 bad usage.
// Creates the application object the serial port needs when there is none yet.
int RunOnlineCommand(std::string_view command, const std::vector<std::string>& args);

// The usage text of the online commands.
std::string OnlineCommandsUsage();

namespace cli {

// The same as rows of the command table.
int RunWriteCommand(const std::vector<std::string>& args, CommandIo io);
int RunReadCommand(const std::vector<std::string>& args, CommandIo io);
int RunMemoryCommand(const std::vector<std::string>& args, CommandIo io);
int RunRemoteCommand(const std::vector<std::string>& args, CommandIo io);

}  // namespace cli

}  // namespace orna
