#include "link/serial_port_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSerialPort>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "common/printable_bytes.h"
#include "link/line_pace.h"
#include "link/waker.h"

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace orna {
namespace {

constexpr int kWriteTimeoutMs = 1000;

const char kHeld[] = ": the port is held by another program";
const char kNotSerial[] = ": not a serial device";

// What can be told about the path before the port is opened: gone, not a device, or
// a device the user may not use. Empty when it looks like a port the user may open.
std::string DescribeUnusablePath(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0)
    return device + (errno == ENOENT ? ": no such device" : ": " + std::string(std::strerror(errno)));
  if (!S_ISCHR(st.st_mode)) return device + kNotSerial;
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
    return device +
           ": permission denied. Serial ports belong to the 'dialout' group: add yourself with "
           "\"sudo usermod -aG dialout $USER\", then log out and in again.";
  return {};
}

// Why QSerialPort did not open a device the user may use.
std::string DescribeOpenFailure(const std::string& device, const QSerialPort& port, int error) {
  if (error == ENOTTY) return device + kNotSerial;
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
      return device + ": no such device";
    case QSerialPort::PermissionError:
      // Access itself is allowed (checked before): another program has the port.
      return device + kHeld;
    default:
      return device + ": " + port.errorString().toStdString();
  }
}

// The process a lock file of the device names, when it is alive and not this one.
// Two forms are read: a line with the pid in ASCII (Qt's, whose further lines name
// the program, and the ten-character one of lockdev, uucp and minicom) and the pid
// as four binary bytes (the old UUCP form). A lock of a process that is gone is
// left to QSerialPort, which takes it over as it always did.
std::optional<std::pair<long, std::string>> LiveLockHolder(const std::string& device) {
  std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string base = device.substr(device.find_last_of('/') + 1);
  for (const char* folder : {"/run/lock", "/var/lock"}) {
    for (const std::string& file : {name, base}) {
      const std::string path = std::string(folder) + "/LCK.." + file;
      const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      char text[64] = {};
      const ssize_t n = ::read(fd, text, sizeof text - 1);
      ::close(fd);
      if (n <= 0) continue;
      long pid = 0;
      // Four bytes that are not all digits and blanks are a binary pid (its high byte
      // is 0: no pid is that large).
      const bool ascii =
          std::all_of(text, text + n, [](char c) { return std::isdigit(uint8_t(c)) || c == ' ' || c == '\n'; });
      if (n == 4 && !ascii) {
        int32_t binary = 0;
        std::memcpy(&binary, text, 4);
        pid = binary;
      } else {
        pid = std::strtol(text, nullptr, 10);  // leading blanks are skipped
      }
      if (pid <= 0 || pid == long(::getpid())) continue;
      if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) return std::pair{pid, path};
    }
  }
  return std::nullopt;
}

#ifdef __linux__
// USB adapters hold received bytes for up to 16 ms unless asked not to. Best effort:
// ports whose driver has no such setting (or a pseudo-terminal) stay as they are.
void AskLowLatency(int fd) {
  serial_struct ss;
  std::memset(&ss, 0, sizeof ss);
  if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) return;
  if (ss.flags & ASYNC_LOW_LATENCY) return;
  ss.flags |= ASYNC_LOW_LATENCY;
  (void)::ioctl(fd, TIOCSSERIAL, &ss);
}
#endif

int MillisecondsUntil(std::chrono::steady_clock::time_point end) {
  return int(std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
}

// The channel on a terminal device, over QSerialPort. Waits happen in poll on the
// port's handle and the waker's pipe, so that a Cancel ends them at once; the
// bytes are then taken by QSerialPort into its buffer, from which reads are served.
class SerialPortChannel final : public CommChannel {
 public:
  explicit SerialPortChannel(std::string device) : device_(std::move(device)) {}
  ~SerialPortChannel() override { Close(); }

  OpenResult Open() override {
    if (port_.isOpen()) return OpenResult::Opened();
    if (std::string unusable = DescribeUnusablePath(device_); !unusable.empty()) return OpenResult::Failed(unusable);
    // Another program's lock is honoured whatever its form, and never removed.
    if (auto holder = LiveLockHolder(device_)) {
      return OpenResult::Failed(device_ + kHeld + " (process " + std::to_string(holder->first) + ", lock file " +
                                holder->second + ")");
    }
    port_.setPortName(QString::fromStdString(device_));
    port_.setBaudRate(38400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    errno = 0;
    if (!port_.open(QIODevice::ReadWrite)) return OpenResult::Failed(DescribeOpenFailure(device_, port_, errno));
    // QSerialPort's lock file goes by the name; this lock is on the device itself, so
    // that a link and the device path, or two links, are one port. It holds for root too.
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      port_.close();
      return OpenResult::Failed(error == EWOULDBLOCK ? device_ + kHeld : device_ + ": " + std::strerror(error));
    }
    // A pseudo-terminal has no modem lines: failing to set them is not a failure.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
#ifdef __linux__
    AskLowLatency(int(port_.handle()));
#endif
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
    pace_.Interrupted();
    lost_ = false;
    lostReason_.clear();
    return OpenResult::Opened();
  }

  void Close() override {
    if (port_.isOpen()) port_.close();  // the handle's close drops the lock
  }

  int Write(const uint8_t* buffer, size_t count) override {
    if (!port_.isOpen() || !buffer) return 0;
    TraceBytes(TraceDirection::SENT, reinterpret_cast<const uint8_t*>(buffer), count);
    pace_.Interrupted();
    // Straight to the descriptor, so that a refused write keeps the system's reason.
    // The bytes leave while we wait for them; a write that does not finish in time
    // is still reported as complete: the missing reply tells.
    const int fd = int(port_.handle());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    for (size_t done = 0; done < count;) {
      const ssize_t n = ::write(fd, buffer + done, count - done);
      if (n > 0) {
        done += size_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0) break;
        continue;
      }
      // The system refused the bytes: nothing more of this request reaches the module.
      lostReason_ = device_ + ": " + std::strerror(n < 0 ? errno : EIO);
      lost_ = true;
      return -1;
    }
    return int(count);
  }

  int Read(uint8_t* buffer, size_t count) override {
    if (!port_.isOpen() || !buffer || count == 0) return 0;
    // Never waits and never asks the OS: what it holds comes in with the next wait
    // or status query, so a reply read byte by byte costs no system call per byte.
    if (port_.bytesAvailable() == 0) return 0;
    qint64 n = port_.read(reinterpret_cast<char*>(buffer), qint64(count));
    if (n <= 0) return 0;
    TraceBytes(TraceDirection::RECEIVED, reinterpret_cast<const uint8_t*>(buffer), size_t(n));
    return int(n);
  }

  int GetStatus(CommStatus& status) override {
    if (!port_.isOpen()) return 0;
    if (port_.bytesAvailable() == 0 && !lost_) FetchFromSystem();
    status.flags = 0;
    status.inQueue = uint32_t(port_.bytesAvailable());
    status.outQueue = uint32_t(port_.bytesToWrite());
    return 1;
  }

  WaitResult WaitForBytes(int ms) override {
    if (!port_.isOpen() || lost_) return WaitResult::LINE_LOST;
    // A status query may already have taken the bytes in.
    if (port_.bytesAvailable() > 0) return WaitResult::BYTES;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    switch (WaitHandleOrWaker(int(port_.handle()), waker_, deadline)) {
      case HandleWait::WOKEN:
        return WaitResult::WOKEN;
      case HandleWait::TIMED_OUT:
        pace_.Interrupted();  // the line was idle
        return WaitResult::TIMED_OUT;
      case HandleWait::READABLE:
        break;
    }
    // Readable, or hung up with perhaps some bytes left: a terminal says neither
    // without cause, so nothing to take means the device is gone.
    if (TakeArrived()) return WaitResult::BYTES;
    return MarkLost();
  }

  // Sleeps through most of the rest at the pace the line has shown, so that its
  // pieces do not each wake the thread (a terminal wakes a waiting reader at every
  // piece of input, whatever its VMIN); then takes what has come. A Cancel ends the
  // sleep at once, and so does the other end of a pseudo-terminal going; a port
  // that hangs up is seen as the sleep ends, within the time of the reply itself.
  WaitResult WaitForRest(int ms, size_t due) override {
    const std::chrono::nanoseconds sleep = pace_.SleepFor(due);
    if (sleep.count() <= 0) return WaitForBytes(ms);
    if (!port_.isOpen() || lost_) return WaitResult::LINE_LOST;
    if (port_.bytesAvailable() > 0) return WaitResult::BYTES;
    const auto now = std::chrono::steady_clock::now();
    const auto end = now + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    if (now + sleep >= end) return WaitForBytes(ms);
    switch (SleepUnlessGoneOrWoken(int(port_.handle()), 0, waker_, now + sleep)) {
      case HandleWait::WOKEN:
        return WaitResult::WOKEN;
      case HandleWait::READABLE:  // gone: what is left, then the loss
      case HandleWait::TIMED_OUT:
        break;
    }
    if (TakeArrived()) return WaitResult::BYTES;
    if (lost_) return WaitResult::LINE_LOST;
    // Nothing came while it slept: the line has stopped, or was never as fast.
    pace_.Interrupted();
    return WaitForBytes(MillisecondsUntil(end));
  }

  std::string LostReason() const override { return lost_ ? lostReason_ : std::string(); }

  void DiscardInput() override {
    if (!port_.isOpen()) return;
    if (!lost_) FetchFromSystem();
    pace_.Interrupted();
    port_.readAll();
    port_.clear(QSerialPort::Input);
  }

 private:
  // After a wait: what the OS holds, taken into QSerialPort's buffer and shown to
  // the pace. False when nothing was there (then the port may be lost).
  bool TakeArrived() {
    FetchFromSystem();
    const qint64 n = port_.bytesAvailable();
    if (n <= 0) return false;
    pace_.Took(size_t(n), std::chrono::steady_clock::now());
    return true;
  }

  // Lets QSerialPort take what the OS holds, without waiting.
  void FetchFromSystem() {
    port_.waitForReadyRead(0);
    if (port_.bytesAvailable() == 0 && Lost()) MarkLost();
  }

  // A hang-up, an unplugged adapter, or a pseudo-terminal whose other side closed.
  bool Lost() const { return port_.error() == QSerialPort::ResourceError || port_.error() == QSerialPort::ReadError; }

  WaitResult MarkLost() {
    lost_ = true;
    return WaitResult::LINE_LOST;
  }

  std::string device_;
  QSerialPort port_;
  std::string lostReason_;  // a refused write's, in the system's words
  bool lost_ = false;
  LinePace pace_;
};

}  // namespace

std::unique_ptr<CommChannel> MakeSerialPortChannel(const std::string& device) {
  return std::make_unique<SerialPortChannel>(device);
}

}  // namespace orna
