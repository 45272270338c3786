// The byte pipe to the PLC's loader port. The channel itself is an interface: the
// program installs a factory for real serial ports (link/serial_port_channel.h),
// tests install scripted channels. The open link of a session (link/link.h) owns
// one. Nothing here knows frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orna {

class Profile;
class Waker;

// The port's status: line-state flags and the two queue counts. Callers use inQueue.
struct CommStatus {
  uint32_t flags = 0;
  uint32_t inQueue = 0;
  uint32_t outQueue = 0;
};

enum class WaitResult {
  BYTES,      // bytes are waiting to be read
  TIMED_OUT,  // nothing new arrived within the time
  LINE_LOST,  // the device is gone (hang-up, unplugged): nothing will ever arrive
  WOKEN,      // the waker was notified (a Cancel): the wait ended early
};

class CommChannel {
 public:
  virtual ~CommChannel() = default;
  // 1 when the port is open (also when it already was), 0 on failure (OpenError tells why).
  virtual int Open() = 0;
  // Releases the port; 1.
  virtual int Close() = 0;
  // The count reported written; a failed write is reported as complete (callers see
  // trouble through the replies).
  virtual int Write(const uint8_t* buffer, size_t count) = 0;
  // What is waiting, up to count bytes; 0 at once when nothing is.
  virtual int Read(uint8_t* buffer, size_t count) = 0;
  // Clears the line's error state and fills the status; 0 when there is no port.
  virtual int GetStatus(CommStatus& status) = 0;
  // Blocks in the OS until bytes are waiting, ms milliseconds pass or the attached
  // waker is notified. Returns BYTES at once when some are already waiting.
  virtual WaitResult WaitForBytes(int ms) = 0;
  // Why the last Open failed, in the system's words, with a hint when access was refused.
  virtual std::string OpenError() const { return {}; }
  // Drops whatever has arrived and not been read.
  virtual void DiscardInput() {}
  // Once WaitForBytes said LINE_LOST: why, when the channel can say more than that the
  // device went away (which server, what it did); empty otherwise.
  virtual std::string LostReason() const { return {}; }
  // The waker whose Notify ends WaitForBytes early; nullptr for none.
  virtual void AttachWaker(Waker* waker) { waker_ = waker; }

 protected:
  Waker* waker_ = nullptr;
};

// Makes the channel for a device path; it is opened by Link::Open. This is the one
// place that decides what kind of channel a port name gets.
using ChannelFactory = std::function<std::unique_ptr<CommChannel>(const std::string& device)>;

// Installs the factory Link::Open uses (an empty one makes every open fail). Returns the previous.
ChannelFactory SetChannelFactory(ChannelFactory factory);
// The channel for the device, or nullptr when no factory is installed.
std::unique_ptr<CommChannel> MakeChannel(const std::string& device);

// Port names: "COM1".."COM8" map to a device, by default /dev/ttyS{n-1} (on Windows
// the name itself), or to the
// binding kept in the profile (section "PORT", key "COM<n>Device"). A name that is a
// device path ("/dev/ttyUSB0") or a network port ("tcp://HOST:PORT",
// "rfc2217://HOST:PORT") is used as it is. Any other name gives the empty text.
std::string ResolvePortDevice(std::string_view name, Profile* profile);
// The profile whose bindings Link::Open follows; nullptr for the defaults only.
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
