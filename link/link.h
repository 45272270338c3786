// The open link of a session: the channel to the PLC's loader port, the waker that
// ends its waits on Cancel, and what is known of the line (a reply that may still
// come for an exchange that was given up). Each operation is handed the link it
// runs on; nothing else holds a channel.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "link/serial_channel.h"
#include "link/waker.h"

namespace orna {

class Ticks;

// How long the line must stay quiet for a given-up reply to count as not coming: after
// a Cancel the module is usually answering already; after a time-out it is late, so
// it gets longer. And the longest a settle may take.
inline constexpr int kQuietLineMs = 250;
inline constexpr int kQuietAfterTimeOutMs = 1000;
inline constexpr uint32_t kSettleLimitMs = 3000;

class Link {
 public:
  Link() = default;
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Opens the channel the factory makes for the port name ("COM3", a device path).
  // False with OpenError set when it cannot be opened; the link is then closed.
  bool Open(std::string_view portName);
  // Drops unread input and releases the port; closing a closed link does nothing.
  void Close();
  bool IsOpen() const { return channel_ != nullptr; }
  // The reason of the last failed Open; empty after a successful one.
  const std::string& OpenError() const { return openError_; }
  // After a wait that said LINE_LOST: the box's text, the channel's reason where it
  // has one (a network server names itself), else kPortClosedText.
  std::string LostLineText() const;
  // A wait said LINE_LOST since the open: the other end is gone, and nothing more
  // is to be sent on this link (a disconnect included).
  bool Lost() const { return lost_; }

  int Write(const uint8_t* buffer, size_t count);
  int Read(uint8_t* buffer, size_t count);
  int Status(CommStatus& status);
  WaitResult Wait(int ms);
  void DiscardInput();

  // Cancel from any thread or from a signal handler: the flag goes up and a wait
  // in progress ends at once.
  void RequestCancel() { waker_.Notify(); }
  bool CancelRequested() const { return waker_.Notified(); }
  // Before an operation starts (and before the disconnect that follows a cancel).
  void ClearCancel() { waker_.Reset(); }

  // An exchange was given up (time-out, cancel): its reply may still be on its way.
  // The line counts as quiet once no byte came for quietMs.
  void MarkAbandoned(int quietMs = kQuietLineMs) {
    abandoned_ = true;
    if (quietMs > quietMs_) quietMs_ = quietMs;
  }
  bool Abandoned() const { return abandoned_; }
  // Before a request: when an exchange was given up, reads and drops its late reply,
  // up to its EOT or until the line stays quiet; then drops whatever else waits.
  void SettleLine(Ticks& ticks);

 private:
  std::unique_ptr<CommChannel> channel_;
  std::string openError_;
  Waker waker_;
  bool abandoned_ = false;
  bool lost_ = false;
  int quietMs_ = 0;
};

}  // namespace orna
