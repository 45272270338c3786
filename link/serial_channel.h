// The byte pipe to the PLC's loader port and the comm-id operations over the one
// current channel. The channel itself is an interface: the program installs a
// factory for real serial ports (link/qt_serial_channel.h), tests install scripted
// channels. Nothing here knows frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orna {

class Profile;

using CommId = int32_t;

// The port's status: line-state flags and the two queue counts. Callers use inQueue.
struct CommStatus {
  uint32_t flags = 0;
  uint32_t inQueue = 0;
  uint32_t outQueue = 0;
};

// Eight words handed to Setup; words 2 and 3 are the port number and the baud rate.
struct ChannelSettings {
  int32_t words[8] = {};
};

enum class WaitResult {
  BYTES,      // more bytes are waiting than when the wait began
  TIMED_OUT,  // nothing new arrived within the time
  LINE_LOST,  // the device is gone (hang-up, unplugged): nothing will ever arrive
};

class CommChannel {
 public:
  virtual ~CommChannel() = default;
  // 1 when the port is open (also when it already was), 0 on failure.
  virtual int Open() = 0;
  // Releases the port; 1.
  virtual int Close() = 0;
  // Stores words 0 and 1; 1.
  virtual int Setup(const ChannelSettings& settings) {
    setupWordA_ = settings.words[0];
    setupWordB_ = settings.words[1];
    return 1;
  }
  // The count reported written; a failed write is reported as complete (callers see
  // trouble through the replies).
  virtual int Write(const uint8_t* buffer, size_t count) = 0;
  // What is waiting, up to count bytes; 0 at once when nothing is.
  virtual int Read(uint8_t* buffer, size_t count) = 0;
  // Clears the line's error state and fills the status; 0 when there is no port.
  virtual int GetStatus(CommStatus& status) = 0;
  // Blocks in the OS until more bytes arrive or ms milliseconds pass.
  virtual WaitResult WaitForBytes(int ms) = 0;
  // Why the last Open failed, in the system's words, with a hint when access was refused.
  virtual std::string OpenError() const { return {}; }
  // Drops whatever has arrived and not been read.
  virtual void DiscardInput() {}

 protected:
  int32_t setupWordA_ = 0;
  int32_t setupWordB_ = 0;
};

// Makes the channel for a device path; it is opened by CommOpen.
using ChannelFactory = std::function<std::unique_ptr<CommChannel>(const std::string& device)>;

// Installs the factory CommOpen uses (an empty one makes every open fail). Returns the previous.
ChannelFactory SetChannelFactory(ChannelFactory factory);

// The comm-id operations. The id is accepted and not consulted: every one acts on
// the current channel.
// 1 when the port is open, -1 otherwise (OpenError tells why). The queue sizes are ignored.
CommId CommOpen(std::string_view portName, int inQueueSize, int outQueueSize);
// 0, always; no channel is current afterwards.
int CommClose(CommId id);
int CommWrite(CommId id, const uint8_t* buffer, size_t count);
int CommRead(CommId id, uint8_t* buffer, size_t count);
// Nonzero when the status was read, 0 otherwise (status left unchanged).
int CommStatusQuery(CommId id, CommStatus& status);
// Blocks until more bytes arrive or ms pass; LINE_LOST when there is no usable channel.
WaitResult CommWaitForBytes(CommId id, int ms);
// Drops what has arrived unread (a late reply of an exchange that was given up).
void CommDiscardInput(CommId id);
// The reason of the last failed CommOpen; empty after a successful one.
std::string CommOpenError();

// Port names: "COM1".."COM8" map to a device, by default /dev/ttyS{n-1} (on Windows
// the name itself), or to the
// binding kept in the profile (section "PORT", key "COM<n>Device"). A name that is a
// device path ("/dev/ttyUSB0") is used as it is. Any other name gives the empty text.
std::string ResolvePortDevice(std::string_view name, Profile* profile);
// The profile whose bindings CommOpen follows; nullptr for the defaults only.
void SetPortProfile(Profile* profile);
Profile* PortProfile();
// The binding key of a port name ("COM3" -> "COM3Device"); empty for another name.
std::string PortBindingKey(std::string_view name);
// Keeps (or, with an empty device, removes the meaning of) the binding of COM<index+1>.
bool BindPortDevice(Profile& profile, int portIndex, std::string_view device);

// The channel's debugger trace ("SendData:", "ReceiveData:", "CloseCom out2"). Off
// unless a sink is installed: the bytes carry the module image, e-mail password too.
using TraceSink = std::function<void(std::string_view piece)>;
void SetTraceSink(TraceSink sink);
// Sends one piece to the sink, if any.
void Trace(std::string_view piece);
bool TraceOn();

}  // namespace orna
