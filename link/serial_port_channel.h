// The serial port channel of the program (GUI and command line), over QSerialPort.
// Kept out of the logic library so that the logic stays free of Qt.
#pragma once

#include <memory>
#include <string>

#include "link/serial_channel.h"

namespace orna {

// A channel on the device path: 38400 8N1, no flow control, DTR and RTS on where the
// device has modem lines, exclusive.
std::unique_ptr<CommChannel> MakeSerialPortChannel(const std::string& device);

// Makes Link::Open use serial port channels and routes the trace to the logging
// category "orna.link.trace", which is off unless EnableLinkTrace(true) (or the
// usual QT_LOGGING_RULES) turns it on.
void InstallSerialPortChannels();
void EnableLinkTrace(bool on);

}  // namespace orna
