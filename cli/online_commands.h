// The online commands of the command line: write, read, verify, memory and remote, each
// against the PLC on a serial port (a COM name or a device path).
#pragma once

#include "cli/command.h"

namespace orna::cli {

extern const Command kWriteCommand;
extern const Command kReadCommand;
extern const Command kVerifyCommand;
extern const Command kMemoryCommand;
extern const Command kRemoteCommand;

}  // namespace orna::cli
