// The byte pipe to the PLC's loader port. The channel itself is an interface: the
// programs make serial and network channels (link/port_channels.h), tests make
// scripted ones. The open link of a session (link/link.h) owns one. Nothing here
// knows frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/printable_bytes.h"
#include "link/trace.h"

namespace orna {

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

// What became of opening the port: open, or why not in the system's words, with a
// hint when access was refused. The reason is empty only when the channel cannot say.
struct OpenResult {
  bool opened = false;
  std::string reason;

  static OpenResult Opened() { return {true, {}}; }
  static OpenResult Failed(std::string reason) { return {false, std::move(reason)}; }
  explicit operator bool() const { return opened; }
};

class CommChannel {
 public:
  virtual ~CommChannel() = default;
  // Opens the port; open at once when it already was.
  [[nodiscard]] virtual OpenResult Open() = 0;
  // Releases the port, if it is open.
  virtual void Close() = 0;
  // The count written, or -1 when the system refused the write (LostReason then says
  // why). A write still on its way when its time is up counts as written: the missing
  // reply tells.
  virtual int Write(const uint8_t* buffer, size_t count) = 0;
  // What is waiting, up to count bytes; 0 at once when nothing is.
  virtual int Read(uint8_t* buffer, size_t count) = 0;
  // Clears the line's error state and fills the status; 0 when there is no port.
  virtual int GetStatus(CommStatus& status) = 0;
  // Blocks in the OS until bytes are waiting, ms milliseconds pass or the attached
  // waker is notified. Returns BYTES at once when some are already waiting.
  virtual WaitResult WaitForBytes(int ms) = 0;
  // As WaitForBytes, when `due` more bytes are sure to come (the rest of a reply whose
  // first bytes told its length): rather than end at each piece of them, the wait may
  // sleep through most of them at the line's pace, then ends with what is waiting. A
  // Cancel ends it at once; a hang-up too, or where the system wakes a sleeper for it
  // only as for bytes (a serial port), when the sleep ends. Channels that cannot
  // sleep so wait for the first byte.
  virtual WaitResult WaitForRest(int ms, size_t due) {
    (void)due;
    return WaitForBytes(ms);
  }
  // Drops whatever has arrived and not been read.
  virtual void DiscardInput() {}
  // Once WaitForBytes said LINE_LOST or a Write failed: why, when the channel can say
  // more than that the device went away (which server, what it did, the system's
  // reason of the write); empty otherwise.
  virtual std::string LostReason() const { return {}; }
  // The waker whose Notify ends WaitForBytes early; nullptr for none.
  virtual void AttachWaker(Waker* waker) { waker_ = waker; }
  // Where the channel traces its bytes; an empty sink for none.
  void AttachTrace(TraceSink trace) { trace_ = std::move(trace); }
  void AttachByteTrace(ByteTraceSink trace) { byteTrace_ = std::move(trace); }

 protected:
  // Whether a trace is wanted: its text is only formed then.
  bool TraceOn() const { return bool(trace_) || bool(byteTrace_); }
  void Trace(std::string_view piece) const {
    if (trace_) trace_(piece);
  }
  // The bytes sent or received, to both traces.
  void TraceBytes(TraceDirection direction, const uint8_t* bytes, size_t count) const {
    if (byteTrace_) byteTrace_(direction, bytes, count);
    if (trace_)
      trace_((direction == TraceDirection::SENT ? "SendData:" : "ReceiveData:") + PrintableBytes(bytes, count) + "\n");
  }

  Waker* waker_ = nullptr;

 private:
  TraceSink trace_;
  ByteTraceSink byteTrace_;
};

// Makes the channel for a device path; Link::Open opens it. The one place that
// decides what kind of channel a port name gets.
using ChannelFactory = std::function<std::unique_ptr<CommChannel>(const std::string& device)>;

}  // namespace orna
