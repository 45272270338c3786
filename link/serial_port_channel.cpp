#include "link/serial_port_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>

#include "common/printable_bytes.h"
#include "link/waker.h"

#ifdef __linux__
#include <linux/serial.h>
#endif

Q_LOGGING_CATEGORY(linkTrace, "orna.link.trace", QtWarningMsg)

namespace orna {
namespace {

constexpr int kWriteTimeoutMs = 1000;

std::string SystemReason(const std::string& device, int error) { return device + ": " + std::strerror(error); }

// Why the device cannot be opened, in words the user can act on.
std::string DescribeOpenFailure(const std::string& device, int error) {
  switch (error) {
    case ENOENT:
      return device + ": no such device";
    case EACCES:
      return device +
             ": permission denied. Serial ports belong to the 'dialout' group: add yourself with "
             "\"sudo usermod -aG dialout $USER\", then log out and in again.";
    case EBUSY:
      return device + ": the port is held by another program";
    case EISDIR:
      return device + ": not a serial device";
    default:
      return SystemReason(device, error);
  }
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

// 38400 8N1, raw, no flow control, reads that never block.
bool SetRawLine(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS);
  t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, B38400) != 0 || ::cfsetospeed(&t, B38400) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// The channel on a terminal device. Received bytes are taken from the OS in pieces
// into a buffer, so that reading a reply byte by byte costs no system call per byte.
class SerialPortChannel final : public CommChannel {
 public:
  explicit SerialPortChannel(std::string device) : device_(std::move(device)) {}
  ~SerialPortChannel() override { Close(); }

  int Open() override {
    if (fd_ >= 0) return 1;
    openError_.clear();
    int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      openError_ = DescribeOpenFailure(device_, errno);
      return 0;
    }
    if (!::isatty(fd)) {
      ::close(fd);
      openError_ = device_ + ": not a serial device";
      return 0;
    }
    // The lock is on the device itself, not on the name it was opened by: a link
    // and the device path, or two links, are one port. It holds for root too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      ::close(fd);
      openError_ =
          error == EWOULDBLOCK ? device_ + ": the port is held by another program" : SystemReason(device_, error);
      return 0;
    }
    // Keeps other programs of ordinary users out as well.
    (void)::ioctl(fd, TIOCEXCL);
    if (!SetRawLine(fd)) {
      openError_ = SystemReason(device_, errno);
      ::close(fd);
      return 0;
    }
    // A pseudo-terminal has no modem lines: failing to set them is not a failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIS, &lines);
#ifdef __linux__
    AskLowLatency(fd);
#endif
    ::tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    head_ = tail_ = 0;
    readable_ = false;
    lost_ = false;
    return 1;
  }

  int Close() override {
    if (fd_ >= 0) {
      (void)::ioctl(fd_, TIOCNXCL);
      ::close(fd_);
      fd_ = -1;
    }
    return 1;
  }

  int Write(const uint8_t* buffer, size_t count) override {
    if (fd_ < 0 || !buffer) return 0;
    if (TraceOn()) Trace("SendData:" + PrintableBytes(buffer, count) + "\n");
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::write(fd_, buffer + done, count - done);
      if (n > 0) {
        done += size_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, kWriteTimeoutMs) > 0 && !(p.revents & (POLLHUP | POLLERR))) continue;
      }
      // A write that cannot finish is still reported as complete: the missing reply tells.
      break;
    }
    return int(count);
  }

  int Read(uint8_t* buffer, size_t count) override {
    if (fd_ < 0 || !buffer || count == 0) return 0;
    if (head_ == tail_ && !Fill()) return 0;
    size_t n = std::min(count, tail_ - head_);
    std::memcpy(buffer, buffer_ + head_, n);
    head_ += n;
    return int(n);
  }

  int GetStatus(CommStatus& status) override {
    if (fd_ < 0) return 0;
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0) waiting = 0;
    if (waiting > 0) readable_ = true;
    status.flags = 0;
    status.inQueue = uint32_t(tail_ - head_) + uint32_t(waiting);
    status.outQueue = 0;
    return 1;
  }

  WaitResult WaitForBytes(int ms) override {
    if (fd_ < 0 || lost_) return WaitResult::LINE_LOST;
    if (head_ != tail_ || readable_) return WaitResult::BYTES;
    pollfd p[2] = {{fd_, POLLIN, 0}, {waker_ ? waker_->Fd() : -1, POLLIN, 0}};
    for (;;) {
      int r = ::poll(p, 2, ms < 0 ? 0 : ms);
      if (r < 0 && errno == EINTR) {
        // A signal (Ctrl-C) that notified the waker ends the wait; any other is ignored.
        if (waker_ && waker_->Notified()) return WaitResult::WOKEN;
        continue;
      }
      if (r <= 0) return WaitResult::TIMED_OUT;
      if (p[1].revents & POLLIN) {
        waker_->Consume();
        return WaitResult::WOKEN;
      }
      readable_ = true;
      if (!(p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) return WaitResult::BYTES;
      // A hang-up may still leave bytes to read; once they are taken, the device is gone.
      if (Fill()) return WaitResult::BYTES;
      lost_ = true;
      return WaitResult::LINE_LOST;
    }
  }

  std::string OpenError() const override { return openError_; }

  void DiscardInput() override {
    if (fd_ < 0) return;
    head_ = tail_ = 0;
    readable_ = false;
    ::tcflush(fd_, TCIFLUSH);
  }

 private:
  // Takes what the OS holds into the empty buffer; false when nothing was there. A
  // read that stops short leaves the OS queue empty: until poll says otherwise there
  // is no use asking again.
  bool Fill() {
    if (!readable_) return false;
    head_ = tail_ = 0;
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n <= 0) {
      readable_ = false;
      // End of file (the other side of a pseudo-terminal closed) or an I/O error: gone.
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) lost_ = true;
      return false;
    }
    if (size_t(n) < sizeof buffer_) readable_ = false;
    tail_ = size_t(n);
    if (TraceOn()) Trace("ReceiveData:" + PrintableBytes(buffer_, tail_) + "\n");
    return true;
  }

  std::string device_;
  std::string openError_;
  int fd_ = -1;
  uint8_t buffer_[512] = {};
  size_t head_ = 0, tail_ = 0;
  bool readable_ = false;  // poll said the OS holds bytes that are not read yet
  bool lost_ = false;
};

}  // namespace

std::unique_ptr<CommChannel> MakeSerialPortChannel(const std::string& device) {
  return std::make_unique<SerialPortChannel>(device);
}

static void TraceToCategory(std::string_view piece) {
  if (!linkTrace().isDebugEnabled()) return;
  if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
  qCDebug(linkTrace).noquote() << QString::fromUtf8(piece.data(), qsizetype(piece.size()));
}

void InstallSerialPortChannels() {
  SetChannelFactory(MakeSerialPortChannel);
  // No sink while the category is off: the trace text is then not even formed.
  SetTraceSink(linkTrace().isDebugEnabled() ? TraceSink(TraceToCategory) : TraceSink());
}

void EnableLinkTrace(bool on) {
  const_cast<QLoggingCategory&>(linkTrace()).setEnabled(QtDebugMsg, on);
  SetTraceSink(on ? TraceSink(TraceToCategory) : TraceSink());
}

}  // namespace orna
