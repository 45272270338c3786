#include "link/link.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "common/c_format.h"
#include "link/loader_bytes.h"
#include "platform/ticks.h"
#include "res/strings.h"

namespace orna {
namespace {

// The settle's taker: drops what comes, noting an EOT when it ends at one.
class Dropping final : public ReplyTaker {
 public:
  explicit Dropping(bool toEot) : toEot_(toEot) {}
  size_t Wanted() const override { return 64; }
  bool Accept(const uint8_t* bytes, size_t count) override {
    return toEot_ && std::find(bytes, bytes + count, EOT) != bytes + count;
  }

 private:
  bool toEot_;
};

}  // namespace

Link::~Link() { Close(); }

LinkResult Link::Open(const PortChoice& port, const LinkConfig& config) {
  Close();
  abandoned_ = false;
  lost_ = false;
  quietMs_ = 0;
  auto failed = [](std::string reason) {
    return LinkResult::Failure(LinkCode::OPEN_FAILED, str::kCantOpenPort, str::kCommunicationError, std::move(reason));
  };
  const std::string& device = port.device;
  if (device.empty())
    return failed(!port.unbound.empty() ? port.unbound : FormatC(LoadString(str::kNamesNoSerialPort), {port.name}));
  std::unique_ptr<CommChannel> channel = config.makeChannel ? config.makeChannel(device) : nullptr;
  if (!channel) return failed(std::string(LoadString(str::kNoSerialPortSupport)));
  channel->AttachWaker(&waker_);
  channel->AttachTrace(config.trace);
  channel->AttachByteTrace(config.byteTrace);
  if (OpenResult opened = channel->Open(); !opened) {
    return failed(!opened.reason.empty() ? std::move(opened.reason)
                                         : FormatC(LoadString(str::kCannotBeOpened), {device}));
  }
  channel_ = std::move(channel);
  trace_ = config.trace;
  openedOn_ = std::this_thread::get_id();
  return LinkResult::Ok();
}

void Link::CheckThread() const {
  assert(openedOn_ == std::this_thread::get_id() && "a link is used on the thread that opened it");
}

void Link::Close() {
  // Returning before the thread check lets a link that holds no channel be closed or destroyed on
  // any thread.
  if (!channel_) return;
  CheckThread();
  channel_->DiscardInput();
  channel_->Close();
  if (trace_) trace_("CloseCom out2\n");
  channel_.reset();
  trace_ = nullptr;
}

int Link::Write(const uint8_t* buffer, size_t count) {
  // Nothing more goes out on a line that is gone.
  if (!channel_) return 0;
  if (lost_) return -1;
  CheckThread();
  const int written = channel_->Write(buffer, count);
  if (written < 0) lost_ = true;
  return written;
}

int Link::Read(uint8_t* buffer, size_t count) {
  if (!channel_) return 0;
  CheckThread();
  return channel_->Read(buffer, count);
}

int Link::Status(CommStatus& status) {
  if (!channel_) return 0;
  CheckThread();
  return channel_->GetStatus(status);
}

WaitResult Link::Wait(int ms, size_t due) {
  if (!channel_) return WaitResult::LINE_LOST;
  CheckThread();
  const WaitResult r = due > 1 ? channel_->WaitForRest(ms, due) : channel_->WaitForBytes(ms);
  if (r == WaitResult::LINE_LOST) lost_ = true;
  return r;
}

std::string Link::LostLineText() const {
  // The reason lives in the channel, so ask before Close; afterwards only the general text is
  // left.
  std::string reason = channel_ ? channel_->LostReason() : std::string();
  return reason.empty() ? std::string(LoadString(str::kPortClosed)) : reason;
}

void Link::DiscardInput() {
  if (!channel_) return;
  CheckThread();
  channel_->DiscardInput();
}

Awaited Link::AwaitReply(Ticks& ticks, ReplyTaker& taker, const ReplyWait& wait) {
  const uint32_t start = ticks.NowMs();
  int wakes = 0;
  for (;;) {
    if (wait.cancellable && CancelRequested()) return Awaited::CANCELLED;
    uint8_t piece[64];
    const int n = Read(piece, std::clamp<size_t>(taker.Wanted(), 1, sizeof piece));
    const bool complete = n > 0 && taker.Accept(piece, size_t(n));
    if (n <= 0 && wait.queryStatus) {
      CommStatus status;
      Status(status);
    }
    const uint32_t elapsed = ticks.NowMs() - start;
    // A reply completed after its time is late all the same.
    if (elapsed > wait.timeoutMs) return Awaited::TIMED_OUT;
    if (complete) return Awaited::COMPLETE;
    if (n > 0) continue;
    // Nothing waiting: sleep in the OS until bytes come (all of those sure to come,
    // not one wake-up per piece of them), the time is up or Cancel.
    const int ms = wait.quietMs > 0 ? wait.quietMs : int(wait.timeoutMs - elapsed + 1);
    switch (Wait(ms, taker.Due())) {
      case WaitResult::LINE_LOST:
        return Awaited::LINE_LOST;
      case WaitResult::TIMED_OUT:
        if (wait.quietMs > 0) return Awaited::QUIET;
        break;
      case WaitResult::WOKEN:
        // A wait that keeps ending early counts as quiet.
        if (!wait.cancellable && ++wakes > 1) return Awaited::QUIET;
        break;
      case WaitResult::BYTES:
        break;
    }
  }
}

void Link::DrainUntilQuiet(Ticks& ticks) {
  if (!channel_) return;
  Dropping drop(false);
  AwaitReply(ticks, drop, ReplyWait{kSettleLimitMs, kQuietBeforeConnectMs, false});
  // Catches what arrived after the loop's last read.
  channel_->DiscardInput();
}

void Link::SettleLine(Ticks& ticks) {
  if (!channel_) return;
  // A Cancel does not end the settling: the next request needs a clean line too.
  if (std::exchange(abandoned_, false)) {
    Dropping drop(true);
    // Taking the quiet time also clears it, so it serves one settling. At 0 silence does not end
    // the wait; an EOT or the limit does.
    AwaitReply(ticks, drop, ReplyWait{kSettleLimitMs, std::exchange(quietMs_, 0), false});
  }
  channel_->DiscardInput();
}

}  // namespace orna
