#include "link/serial_port_channel.h"

#include <QLoggingCategory>
#include <QSerialPort>
#include <cerrno>
#include <cstring>

#include "common/printable_bytes.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(linkTrace, "orna.link.trace", QtWarningMsg)

namespace orna {
namespace {

constexpr int kWriteTimeoutMs = 1000;

// Why the device cannot be opened, in words the user can act on.
std::string DescribeOpenFailure(const std::string& device, const QSerialPort& port) {
  std::string reason = device + ": " + port.errorString().toStdString();
#ifdef __linux__
  if (::access(device.c_str(), F_OK) != 0) return device + ": no such device";
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    return device +
           ": permission denied. Serial ports belong to the 'dialout' group: add yourself with "
           "\"sudo usermod -aG dialout $USER\", then log out and in again.";
  }
#endif
  if (port.error() == QSerialPort::PermissionError) reason += " (the port is held by another program)";
  return reason;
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

class SerialPortChannel final : public CommChannel {
 public:
  explicit SerialPortChannel(std::string device) : device_(std::move(device)) {}
  ~SerialPortChannel() override { Close(); }

  int Open() override {
    if (port_.isOpen()) return 1;
    openError_.clear();
    port_.setPortName(QString::fromStdString(device_));
    // The rate applied is always 38400, whatever Setup stored.
    port_.setBaudRate(38400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
      openError_ = DescribeOpenFailure(device_, port_);
      return 0;
    }
    // A pseudo-terminal has no modem lines: failing to set them is not a failure.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    port_.clearError();
#ifdef __linux__
    AskLowLatency(int(port_.handle()));
#endif
    port_.clear(QSerialPort::AllDirections);
    return 1;
  }

  int Close() override {
    if (port_.isOpen()) port_.close();
    return 1;
  }

  int Write(const uint8_t* buffer, size_t count) override {
    if (!port_.isOpen() || !buffer) return 0;
    if (TraceOn()) Trace("SendData:" + PrintableBytes(buffer, count) + "\n");
    port_.write(reinterpret_cast<const char*>(buffer), qint64(count));
    // Without an event loop the bytes leave only while we wait for them; a write
    // that does not finish in time is still reported as complete.
    while (port_.bytesToWrite() > 0) {
      if (!port_.waitForBytesWritten(kWriteTimeoutMs)) break;
    }
    port_.clearError();
    return int(count);
  }

  int Read(uint8_t* buffer, size_t count) override {
    if (!port_.isOpen() || !buffer || count == 0) return 0;
    // Never waits. What the OS holds comes in with the next WaitForBytes or
    // GetStatus: polling the device here as well would double the system calls
    // of every wait for a reply.
    if (port_.bytesAvailable() == 0) return 0;
    qint64 n = port_.read(reinterpret_cast<char*>(buffer), qint64(count));
    if (n <= 0) return 0;
    if (TraceOn()) Trace("ReceiveData:" + PrintableBytes(buffer, size_t(n)) + "\n");
    return int(n);
  }

  int GetStatus(CommStatus& status) override {
    if (!port_.isOpen()) return 0;
    if (port_.bytesAvailable() == 0) port_.waitForReadyRead(0);
    port_.clearError();
    status.flags = 0;
    status.inQueue = uint32_t(port_.bytesAvailable());
    status.outQueue = uint32_t(port_.bytesToWrite());
    return 1;
  }

  WaitResult WaitForBytes(int ms) override {
    if (!port_.isOpen() || Lost()) return WaitResult::LINE_LOST;
    // A status query may already have taken the bytes in; waitForReadyRead would
    // then wait for more that never come.
    if (port_.bytesAvailable() > 0) return WaitResult::BYTES;
    if (port_.waitForReadyRead(ms < 0 ? 0 : ms)) return WaitResult::BYTES;
    return Lost() ? WaitResult::LINE_LOST : WaitResult::TIMED_OUT;
  }

  std::string OpenError() const override { return openError_; }

  void DiscardInput() override {
    if (!port_.isOpen()) return;
    port_.waitForReadyRead(0);
    port_.readAll();
    port_.clear(QSerialPort::Input);
  }

 private:
  // The device has gone (hang-up, unplugged adapter): no byte will come any more.
  // A read that ends the stream (a pseudo-terminal whose other side closed reads as
  // end of file) or a device error both mean that.
  bool Lost() const { return port_.error() == QSerialPort::ResourceError || port_.error() == QSerialPort::ReadError; }

  std::string device_;
  QSerialPort port_;
  std::string openError_;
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
