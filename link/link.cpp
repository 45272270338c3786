#include "link/link.h"

#include <utility>

#include "link/loader_frames.h"
#include "platform/ticks.h"

namespace orna {
namespace {

ChannelFactory& Factory() {
  static ChannelFactory factory;
  return factory;
}

}  // namespace

ChannelFactory SetChannelFactory(ChannelFactory factory) { return std::exchange(Factory(), std::move(factory)); }

std::unique_ptr<CommChannel> MakeChannel(const std::string& device) { return Factory() ? Factory()(device) : nullptr; }

Link::~Link() { Close(); }

bool Link::Open(std::string_view portName) {
  Close();
  openError_.clear();
  abandoned_ = false;
  lost_ = false;
  quietMs_ = 0;
  const std::string device = ResolvePortDevice(portName, PortProfile());
  if (device.empty()) {
    openError_ = "\"" + std::string(portName) + "\" names no serial port";
    return false;
  }
  std::unique_ptr<CommChannel> channel = MakeChannel(device);
  if (!channel) {
    openError_ = "no serial port support in this program";
    return false;
  }
  channel->AttachWaker(&waker_);
  if (channel->Open() != 1) {
    openError_ = channel->OpenError();
    if (openError_.empty()) openError_ = device + ": cannot be opened";
    return false;
  }
  channel_ = std::move(channel);
  return true;
}

void Link::Close() {
  if (!channel_) return;
  channel_->DiscardInput();
  channel_->Close();
  Trace("CloseCom out2\n");
  channel_.reset();
}

int Link::Write(const uint8_t* buffer, size_t count) { return channel_ ? channel_->Write(buffer, count) : 0; }

int Link::Read(uint8_t* buffer, size_t count) { return channel_ ? channel_->Read(buffer, count) : 0; }

int Link::Status(CommStatus& status) { return channel_ ? channel_->GetStatus(status) : 0; }

WaitResult Link::Wait(int ms) {
  const WaitResult r = channel_ ? channel_->WaitForBytes(ms) : WaitResult::LINE_LOST;
  if (r == WaitResult::LINE_LOST) lost_ = true;
  return r;
}

std::string Link::LostLineText() const {
  std::string reason = channel_ ? channel_->LostReason() : std::string();
  return reason.empty() ? std::string(kPortClosedText) : reason;
}

void Link::DiscardInput() {
  if (channel_) channel_->DiscardInput();
}

void Link::SettleLine(Ticks& ticks) {
  if (!channel_) return;
  if (abandoned_) {
    abandoned_ = false;
    const int quietMs = std::exchange(quietMs_, 0);
    const uint32_t start = ticks.NowMs();
    bool ended = false;
    int wakes = 0;
    while (!ended && ticks.NowMs() - start < kSettleLimitMs) {
      uint8_t piece[64];
      int n = channel_->Read(piece, sizeof piece);
      for (int i = 0; i < n; ++i) ended = ended || piece[i] == EOT;
      if (n > 0) continue;
      WaitResult r = channel_->WaitForBytes(quietMs);
      // A Cancel does not end the settling (the next request needs a clean line too),
      // but a wait that keeps ending early counts as quiet.
      if (r == WaitResult::WOKEN && ++wakes > 1) break;
      if (r == WaitResult::TIMED_OUT || r == WaitResult::LINE_LOST) break;
    }
  }
  channel_->DiscardInput();
}

}  // namespace orna
