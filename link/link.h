// The open link of a session: the channel to the PLC's loader port, the waker that
// ends its waits on Cancel, and what is known of the line (a reply that may still
// come for an exchange that was given up). Each operation is handed the link it
// runs on; nothing else holds a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "link/comm_channel.h"
#include "link/link_config.h"
#include "link/link_result.h"
#include "link/port_names.h"
#include "link/waker.h"

namespace orna {

class Ticks;

// How long the line must stay quiet for a given-up reply to count as not coming: after
// a Cancel the module is usually answering already; after a time-out it is late, so
// it gets longer. And the longest a settle may take.
inline constexpr int kQuietLineMs = 250;
inline constexpr int kQuietAfterTimeOutMs = 1000;
inline constexpr uint32_t kSettleLimitMs = 3000;
// Before the connect: what is left then is the rest of a reply already on its way,
// whose bytes follow each other closely; a whole late reply after it is told by its
// echo (IsStaleReply).
inline constexpr int kQuietBeforeConnectMs = 50;

// Takes the bytes of one reply as they arrive.
class ReplyTaker {
 public:
  virtual ~ReplyTaker() = default;
  // How many bytes to read at most before the next Accept (1 or more).
  virtual size_t Wanted() const = 0;
  // The bytes read; true once the reply is complete.
  virtual bool Accept(const uint8_t* bytes, size_t count) = 0;
  // How many more bytes are sure to come before the reply is complete: the wait may
  // sleep until that many are there. 1 while nothing says more.
  virtual size_t Due() const { return 1; }
};

// The rules of one wait for a reply.
struct ReplyWait {
  uint32_t timeoutMs = 0;  // the reply must be complete within more than this
  // When above 0: the wait also ends, as QUIET, once no byte came for this long.
  int quietMs = 0;
  // A Cancel ends the wait at once. Without it (the line's settling) the first wake-up
  // is passed over and a second one counts as quiet.
  bool cancellable = true;
  // Queries the line status after each empty read (the disconnect's way).
  bool queryStatus = false;
};

enum class Awaited { COMPLETE, TIMED_OUT, QUIET, LINE_LOST, CANCELLED };

class Link {
 public:
  Link() = default;
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Opens the channel config.makeChannel makes for the chosen port's device, as it
  // was resolved at the choice; its bytes are traced to config.trace.
  // When it cannot be opened: OPEN_FAILED, "Can't open port" with the reason (a
  // choice without a device and why, no such device, no access, a port held by
  // another program); the link is then closed.
  [[nodiscard]] LinkResult Open(const PortChoice& port, const LinkConfig& config);
  // Drops unread input and releases the port; closing a closed link does nothing.
  void Close();
  bool IsOpen() const { return channel_ != nullptr; }
  // After a wait that said LINE_LOST or a refused write: the box's text, the channel's reason where it
  // has one (a network server names itself), else the table's port-closed text.
  std::string LostLineText() const;
  // A wait said LINE_LOST since the open: the other end is gone, and nothing more
  // is to be sent on this link (a disconnect included).
  bool Lost() const { return lost_; }

  // The count written; -1 when the channel refused the bytes (the line is then lost,
  // LostLineText says why) or the line was lost before.
  int Write(const uint8_t* buffer, size_t count);
  int Read(uint8_t* buffer, size_t count);
  int Status(CommStatus& status);
  // Waits for bytes; with `due` above 1, for that many (CommChannel::WaitForRest).
  WaitResult Wait(int ms, size_t due = 1);
  void DiscardInput();

  // The one wait for a reply: reads what `taker` wants until it is complete, the
  // time is up, the line stays quiet (wait.quietMs), the device goes or a Cancel comes.
  Awaited AwaitReply(Ticks& ticks, ReplyTaker& taker, const ReplyWait& wait);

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
  // Before the first request to the PLC: drops whatever arrives until the line stays
  // quiet. It belongs to no request of ours (the rest of a reply to a program that
  // went away mid-transfer).
  void DrainUntilQuiet(Ticks& ticks);

 private:
  // The channel belongs to the thread that opened it (its notifiers do).
  void CheckThread() const;

  std::unique_ptr<CommChannel> channel_;
  TraceSink trace_;
  Waker waker_;
  bool abandoned_ = false;
  bool lost_ = false;
  int quietMs_ = 0;
  std::thread::id openedOn_;
};

}  // namespace orna
