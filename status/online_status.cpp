#include "status/online_status.h"

#include <ctime>
#include <utility>

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {

std::string PortText(const LinkStatus& status) {
  if (status.device.empty() || status.device == status.port) return status.port;
  return status.port + " (" + status.device + ")";
}

std::string PhaseText(const LinkStatus& status) {
  switch (status.phase) {
    case LinkPhase::DISCONNECTED:
      return std::string(LoadString(str::kLinkDisconnected));
    case LinkPhase::CONNECTING:
      return std::string(LoadString(str::kLinkConnecting));
    case LinkPhase::CONNECTED:
      return std::string(LoadString(str::kLinkConnected));
    case LinkPhase::BUSY:
      return FormatC(LoadString(str::kLinkBusy), {status.activity.c_str()});
    case LinkPhase::LOST:
      return std::string(LoadString(str::kLinkLost));
  }
  return {};
}

// Hundredths are cut off, not rounded, and padded to two digits: 1259 ms gives "1.25 s" and 1050
// ms gives "1.05 s".
std::string DurationText(uint32_t ms) { return FormatC("%u.%02u s", {ms / 1000, (ms % 1000) / 10}); }

std::string LogLineText(const LogEntry& entry) {
  const std::string slot = entry.slot < 0 ? std::string("-") : std::to_string(entry.slot);
  return entry.time + '\t' + entry.port + '\t' + slot + '\t' + entry.what + '\t' + entry.result + '\t' +
         DurationText(entry.durationMs) + '\t' + std::to_string(entry.bytes);
}

std::string LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The Windows function takes its arguments in the opposite order to localtime_r.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16] = {};
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

OnlineStatus::OnlineStatus(Ticks& ticks, Clock clock) : ticks_(ticks), clock_(std::move(clock)) {}

void OnlineStatus::Changed() {
  if (changed) changed();
}

void OnlineStatus::SetPort(std::string port, std::string device) {
  if (status_.port == port && status_.device == device) return;
  status_.port = std::move(port);
  status_.device = std::move(device);
  Changed();
}

void OnlineStatus::SetConnected(bool connected, std::string_view cpuLabel) {
  status_.cpu = connected ? std::string(cpuLabel) : std::string();
  LinkPhase phase = connected ? LinkPhase::CONNECTED : LinkPhase::DISCONNECTED;
  // A lost line that is closed for it stays shown as lost; the user's Disconnect clears it.
  const LinkPhase shown = busy_ ? before_ : status_.phase;
  const bool disconnecting = busy_ && running_.what == LoadString(str::kOperationDisconnect);
  // After a loss, the report that the link closed keeps LOST on show. The same report during a
  // Disconnect operation gives DISCONNECTED, and a new connection gives CONNECTED.
  if (!connected && shown == LinkPhase::LOST && !disconnecting) phase = LinkPhase::LOST;
  // Reported in the middle of an operation (connect, disconnect): it shows once the operation ends.
  if (busy_)
    before_ = phase;
  else
    status_.phase = phase;
  Changed();
}

void OnlineStatus::SetLost() {
  if (busy_)
    before_ = LinkPhase::LOST;
  else
    status_.phase = LinkPhase::LOST;
  Changed();
}

void OnlineStatus::Started(std::string_view what, int32_t slot) {
  running_ = LogEntry{clock_ ? clock_() : std::string(), status_.port, slot, std::string(what), {}, 0, 0};
  startMs_ = ticks_.NowMs();
  // A second Started while busy must not save the phase again: it would save BUSY or CONNECTING,
  // and Finished would then restore that for good.
  if (!busy_) before_ = status_.phase;
  busy_ = true;
  // The operation is recognised by its text, so the caller must pass the same string resource.
  const bool connecting = what == LoadString(str::kOperationConnect);
  status_.phase = connecting ? LinkPhase::CONNECTING : LinkPhase::BUSY;
  status_.activity = slot < 0 ? running_.what : running_.what + ", " + FormatC(LoadString(str::kSlotLine), {slot});
  Changed();
}

void OnlineStatus::Finished(const OperationEnd& end) {
  if (!busy_) return;
  busy_ = false;
  running_.durationMs = ticks_.NowMs() - startMs_;
  running_.bytes = end.bytes;
  running_.result = end.lineLost      ? std::string(LoadString(str::kLinkLost))
                    : end.cancelled   ? std::string(LoadString(str::kResultCancelled))
                    : end.result == OperationResult::DONE ? std::string(LoadString(str::kResultDone))
                                      : std::string(LoadString(str::kResultFailed));
  status_.phase = end.lineLost && before_ != LinkPhase::DISCONNECTED ? LinkPhase::LOST : before_;
  status_.activity.clear();
  log_.push_back(std::move(running_));
  ++logged_;
  running_ = {};
  if (log_.size() > kLogLimit) log_.pop_front();
  Changed();
}

}  // namespace orna
