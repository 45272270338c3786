// A scripted serial line for tests: each request written gets the next scripted
// reply, which arrives byte by byte while the reader waits; the settable clock
// moves on by the waits, so time-outs pass at once.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/comm_channel.h"
#include "link/link.h"
#include "link/link_config.h"
#include "link/loader_frames.h"
#include "link/waker.h"
#include "platform/ticks.h"

namespace orna::testing {

// The device that port "COM<n>" opens when no binding names another.
inline std::string DefaultComDevice(int n) {
#ifdef _WIN32
  return "COM" + std::to_string(n);
#else
  return "/dev/ttyS" + std::to_string(n - 1);
#endif
}

class FakeTicks : public Ticks {
 public:
  uint32_t now = 0;
  uint32_t NowMs() override { return now; }
};

struct ScriptedLine {
  struct Reply {
    std::vector<uint8_t> bytes;
    uint32_t delayMs = 0;  // before the first byte
  };
  std::deque<Reply> replies;  // the answers to the next requests, in order
  std::vector<std::vector<uint8_t>> writes;
  std::deque<uint8_t> input;  // arrived and not read
  std::deque<uint8_t> inFlight;
  uint32_t inFlightDelay = 0;
  FakeTicks ticks;
  bool openOk = true;
  std::string openError = "no such device";
  std::vector<std::string> openedDevices;
  int closes = 0;
  bool lost = false;  // the device is gone
  // Cancel is pressed while a wait finds the device silent: the wait ends as woken.
  bool cancelWhenSilent = false;
  // The count of bytes due that each wait was told of (1 for a plain wait).
  std::vector<size_t> dues;

  void Answer(std::string_view bytes, uint32_t delayMs = 0) {
    replies.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), delayMs});
  }
  void Answer(std::vector<uint8_t> bytes, uint32_t delayMs = 0) { replies.push_back({std::move(bytes), delayMs}); }
  // No answer to the next request.
  void Silence() { replies.push_back({}); }

  // The text of written frame i (everything between STX and ETX, BCC included).
  std::string Frame(size_t i) const {
    const auto& w = writes.at(i);
    return w.size() >= 2 ? std::string(w.begin() + 1, w.end() - 1) : std::string();
  }
};

class ScriptedChannel final : public CommChannel {
 public:
  explicit ScriptedChannel(ScriptedLine& line) : line_(line) {}
  OpenResult Open() override {
    if (!line_.openOk) return OpenResult::Failed(line_.openError);
    open_ = true;
    return OpenResult::Opened();
  }
  void Close() override {
    if (open_) ++line_.closes;
    open_ = false;
  }
  int Write(const uint8_t* buffer, size_t count) override {
    if (!open_ || !buffer) return 0;
    line_.writes.emplace_back(buffer, buffer + count);
    if (!line_.replies.empty()) {
      auto reply = std::move(line_.replies.front());
      line_.replies.pop_front();
      line_.inFlight.insert(line_.inFlight.end(), reply.bytes.begin(), reply.bytes.end());
      line_.inFlightDelay = reply.delayMs;
    }
    return int(count);
  }
  int Read(uint8_t* buffer, size_t count) override {
    if (!open_) return 0;
    size_t n = std::min(count, line_.input.size());
    for (size_t i = 0; i < n; ++i) {
      buffer[i] = line_.input.front();
      line_.input.pop_front();
    }
    return int(n);
  }
  int GetStatus(CommStatus& status) override {
    if (!open_) return 0;
    status.inQueue = uint32_t(line_.input.size());
    return 1;
  }
  WaitResult WaitForBytes(int ms) override {
    line_.dues.push_back(1);
    return Wait(ms);
  }
  // Brings as many of the bytes due as are on their way.
  WaitResult WaitForRest(int ms, size_t due) override {
    line_.dues.push_back(due);
    const WaitResult r = Wait(ms);
    for (size_t n = 1; r == WaitResult::BYTES && n < due && !line_.inFlight.empty(); ++n) {
      line_.input.push_back(line_.inFlight.front());
      line_.inFlight.pop_front();
    }
    return r;
  }
  void DiscardInput() override { line_.input.clear(); }

 private:
  WaitResult Wait(int ms) {
    if (line_.lost) return WaitResult::LINE_LOST;
    if (!line_.input.empty()) return WaitResult::BYTES;
    // A wake-up ends one wait, as the real channel's pipe does.
    if (waker_ && !waker_->Notified()) woken_ = false;
    if (waker_ && waker_->Notified() && !woken_) return woken_ = true, WaitResult::WOKEN;
    if ((line_.inFlight.empty() || line_.inFlightDelay > 0) && line_.cancelWhenSilent && waker_) {
      line_.cancelWhenSilent = false;
      waker_->Notify();
      woken_ = true;
      return WaitResult::WOKEN;
    }
    if (line_.inFlight.empty()) {
      line_.ticks.now += uint32_t(ms);
      return WaitResult::TIMED_OUT;
    }
    if (line_.inFlightDelay > uint32_t(ms)) {
      line_.ticks.now += uint32_t(ms);
      line_.inFlightDelay -= uint32_t(ms);
      return WaitResult::TIMED_OUT;
    }
    line_.ticks.now += line_.inFlightDelay;
    line_.inFlightDelay = 0;
    line_.input.push_back(line_.inFlight.front());
    line_.inFlight.pop_front();
    return WaitResult::BYTES;
  }

  ScriptedLine& line_;
  bool open_ = false;
  bool woken_ = false;
};

// What a link opens scripted channels on `line` with.
inline LinkConfig ScriptedConfig(ScriptedLine& line, TraceSink trace = {}) {
  return LinkConfig{[&line](const std::string& device) -> std::unique_ptr<CommChannel> {
                      line.openedDevices.push_back(device);
                      return std::make_unique<ScriptedChannel>(line);
                    },
                    std::move(trace),
                    {}};
}

// Reply helpers.
inline std::string Bytes(std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); }
inline const std::string kAckZ = Bytes({ACK, 'z', '7', 'A', EOT});
inline const std::string kAckY = Bytes({ACK, 'y', '7', '9', EOT});

// A request frame as bytes, from its command and body.
inline std::vector<uint8_t> RequestBytes(char command, std::string_view body) {
  return BuildLoaderFrame(command, body);
}

}  // namespace orna::testing
