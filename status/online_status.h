// The state of the line as the desktop shows it (port, CPU, connected, busy with
// what, lost) and the log of the operations run in this session. Fed by the link's
// connect and disconnect reports and by the online dialogs' operation reports.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "online/operation_observer.h"
#include "platform/ticks.h"

namespace orna {

enum class LinkPhase { DISCONNECTED, CONNECTING, CONNECTED, BUSY, LOST };

struct LinkStatus {
  std::string port;    // "COM3"
  std::string device;  // what the port opens: "/dev/ttyUSB0", "rfc2217://host:4001"
  std::string cpu;     // "CPU : Single"; empty while disconnected
  LinkPhase phase = LinkPhase::DISCONNECTED;
  std::string activity;  // while BUSY: the operation and its slot
};

// "COM3 (/dev/ttyUSB0)", or the port alone when it opens a device of its own name.
std::string PortText(const LinkStatus& status);
// "Disconnected", "Connecting...", "Connected", "Busy: Write all, slot 3", "Line lost".
std::string PhaseText(const LinkStatus& status);

struct LogEntry {
  std::string time;  // local wall-clock time the operation started, "HH:MM:SS"
  std::string port;
  int32_t slot = -1;  // -1: the operation has none
  std::string what;
  std::string result;
  uint32_t durationMs = 0;
  uint64_t bytes = 0;
};

// One line of the log as it is copied: the fields separated by tabs.
std::string LogLineText(const LogEntry& entry);
// "1.25 s"
std::string DurationText(uint32_t ms);

class OnlineStatus final : public OperationObserver {
 public:
  // The session's log keeps at most this many lines; the oldest go first.
  static constexpr size_t kLogLimit = 10000;

  using Clock = std::function<std::string()>;  // the wall-clock time "HH:MM:SS"
  OnlineStatus(Ticks& ticks, Clock clock);

  const LinkStatus& Status() const { return status_; }
  const std::deque<LogEntry>& Log() const { return log_; }
  // Lines ever added to the log, those dropped past its limit among them.
  size_t Logged() const { return logged_; }

  // Told after each change of the status (the log's new line among them).
  std::function<void()> changed;

  void SetPort(std::string port, std::string device);
  // The link's reports: connected with its CPU label, or disconnected.
  void SetConnected(bool connected, std::string_view cpuLabel);
  // The line went away under an open link: it stays lost until the next connect
  // or disconnect says otherwise.
  void SetLost();

  // OperationObserver
  void Started(std::string_view what, int32_t slot) override;
  void Finished(const OperationEnd& end) override;

 private:
  void Changed();

  Ticks& ticks_;
  Clock clock_;
  LinkStatus status_;
  std::deque<LogEntry> log_;
  LogEntry running_;
  LinkPhase before_ = LinkPhase::DISCONNECTED;
  uint32_t startMs_ = 0;
  size_t logged_ = 0;
  bool busy_ = false;
};

// The local time of day as the log shows it.
std::string LocalTimeOfDay();

}  // namespace orna
