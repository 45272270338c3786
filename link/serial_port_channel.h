// The serial port channel of the program (GUI and command line), over QSerialPort.
// Kept out of the logic library so that the logic stays free of Qt.
#pragma once

#include <memory>
#include <string>

#include "link/comm_channel.h"

namespace orna {

// A channel on the device path: 38400 8N1, no flow control, DTR and RTS on where the
// device has modem lines, exclusive.
std::unique_ptr<CommChannel> MakeSerialPortChannel(const std::string& device);

// The trace to the logging category "orna.link.trace": `on` turns the category on;
// without it the category is as the usual QT_LOGGING_RULES leave it. An empty sink
// while the category is off, so that the trace text is not even formed.
TraceSink LinkTraceSink(bool on);

}  // namespace orna
