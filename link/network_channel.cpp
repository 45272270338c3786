#include "link/network_channel.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "common/printable_bytes.h"
#include "link/line_pace.h"
#include "link/network_address.h"
#include "link/telnet_codec.h"
#include "link/waker.h"

#ifdef __linux__
#include <netinet/in.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#elif defined(_WIN32)
#include <winsock2.h>
#endif

namespace orna {
namespace {

// The connect and the line settings get the time a reply gets.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kNegotiationTimeoutMs = 3000;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kCloseTimeoutMs = 1000;
// What is held of the server's stream at most: one read of the socket, then the
// bytes not yet read by the caller. A reply is a few KiB; a server that sends
// more than this is held back by TCP until the caller reads.
constexpr qint64 kSocketBufferBytes = 64 * 1024;
constexpr size_t kMaxInboxBytes = 1024 * 1024;

// A server that passes the line's bytes on in small pieces (ser2net sends 64 at
// a time) and keeps Nagle's rule waits for our acknowledgement before each further
// piece; a delayed one costs some 40 ms per reply (200 ms on Windows). So every
// read acknowledges at once. Best effort: Linux drops back to delaying, hence
// after each read; Windows keeps the setting made once, at the open (a system
// without it, wine among them, refuses it and keeps its delays).
void AcknowledgeAtOnce([[maybe_unused]] qintptr descriptor) {
#ifdef __linux__
  if (descriptor < 0) return;
  int on = 1;
  (void)::setsockopt(int(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
}

void AcknowledgeEverySegment([[maybe_unused]] qintptr descriptor) {
#ifdef _WIN32
  // SIO_TCP_SET_ACK_FREQUENCY of <mstcpip.h>, _WSAIOW(IOC_VENDOR, 23), which the
  // compiler's headers lack: an acknowledgement for every segment.
  constexpr DWORD kSetAckFrequency = 0x98000017;
  if (descriptor < 0) return;
  DWORD frequency = 1;
  DWORD returned = 0;
  (void)::WSAIoctl(SOCKET(descriptor), kSetAckFrequency, &frequency, sizeof frequency, nullptr, 0, &returned, nullptr,
                   nullptr);
#endif
}

// The servers this program holds a connection to, so that a second open of the
// same one fails as a second open of a serial port does.
class HeldServers {
 public:
  static bool Claim(const std::string& key) {
    std::lock_guard lock(Mutex());
    return Keys().insert(key).second;
  }
  static void Release(const std::string& key) {
    std::lock_guard lock(Mutex());
    Keys().erase(key);
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::set<std::string>& Keys() {
    static std::set<std::string> keys;
    return keys;
  }
};

class NetworkChannel final : public CommChannel {
 public:
  NetworkChannel(std::optional<NetworkAddress> address, std::string nameError)
      : address_(std::move(address)), nameError_(std::move(nameError)) {
    if (address_) where_ = FormatHostPort(*address_);
  }
  ~NetworkChannel() override { Close(); }

  OpenResult Open() override {
    if (open_) return OpenResult::Opened();
    if (!address_) return OpenResult::Failed(nameError_);
    lostReason_.clear();
    if (!HeldServers::Claim(where_)) return OpenResult::Failed(where_ + ": the server is already in use by this program");
    held_ = true;
    lost_ = false;
    inbox_.clear();
    decoder_ = telnet::Decoder();
    negotiation_ = telnet::ComPortNegotiation();
    // Unbuffered: reads and writes go straight to the system's socket, without a
    // readiness poll of Qt's before each (under wine such a poll takes a few
    // milliseconds now and then, at every reply).
    socket_.connectToHost(QString::fromStdString(address_->host), address_->port,
                          QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!socket_.waitForConnected(kConnectTimeoutMs)) return FailOpen(DescribeConnectFailure());
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    AcknowledgeAtOnce(socket_.socketDescriptor());
    AcknowledgeEverySegment(socket_.socketDescriptor());
    open_ = true;
    if (Telnet()) {
      if (std::string refused = Negotiate(); !refused.empty()) return FailOpen(std::move(refused));
    }
    return OpenResult::Opened();
  }

  void Close() override {
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
      socket_.disconnectFromHost();
      if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.waitForDisconnected(kCloseTimeoutMs);
      socket_.abort();
    }
    open_ = false;
    inbox_.clear();
    if (held_) HeldServers::Release(where_);
    held_ = false;
  }

  int Write(const uint8_t* buffer, size_t count) override {
    if (!open_ || !buffer) return 0;
    TraceBytes(TraceDirection::SENT, reinterpret_cast<const uint8_t*>(buffer), count);
    pace_.Interrupted();
    bool sent = true;
    if (Telnet()) {
      std::vector<uint8_t> escaped = telnet::EscapeData({buffer, count});
      sent = Send(escaped.data(), escaped.size());
    } else {
      sent = Send(buffer, count);
    }
    // As on a serial port, a write that does not leave in time still counts as
    // complete: the missing reply tells the caller. One the socket refused does not.
    return sent ? int(count) : -1;
  }

  int Read(uint8_t* buffer, size_t count) override {
    if (!open_ || !buffer || count == 0 || inbox_.empty()) return 0;
    size_t n = std::min(count, inbox_.size());
    std::copy_n(inbox_.begin(), n, buffer);
    inbox_.erase(inbox_.begin(), inbox_.begin() + std::ptrdiff_t(n));
    TraceBytes(TraceDirection::RECEIVED, reinterpret_cast<const uint8_t*>(buffer), n);
    return int(n);
  }

  int GetStatus(CommStatus& status) override {
    if (!open_) return 0;
    if (inbox_.empty() && !lost_) ReadSocket();
    status.flags = 0;
    status.inQueue = uint32_t(inbox_.size());
    status.outQueue = uint32_t(socket_.bytesToWrite());
    return 1;
  }

  WaitResult WaitForBytes(int ms) override {
    if (!open_) return WaitResult::LINE_LOST;
    if (!inbox_.empty()) return WaitResult::BYTES;
    if (lost_) return WaitResult::LINE_LOST;
    QDeadlineTimer deadline(ms < 0 ? 0 : ms);
    for (;;) {
      // A write's wait or a status query may have taken bytes in already: the
      // descriptor then says nothing of them.
      if (socket_.bytesAvailable() == 0 && socket_.state() == QAbstractSocket::ConnectedState) {
        HandleWait r = WaitReadable(deadline);
        if (r == HandleWait::WOKEN) return WaitResult::WOKEN;
        if (r == HandleWait::TIMED_OUT) {
          pace_.Interrupted();  // the line was idle
          return WaitResult::TIMED_OUT;
        }
      }
      if (TakeArrived()) return WaitResult::BYTES;
      if (lost_) return WaitResult::LINE_LOST;
      // A server that sends nothing but commands keeps the socket readable: the
      // Cancel is looked at here too, not only while the wait blocks.
      if (Cancelled()) return WaitResult::WOKEN;
      // Telnet commands bring no data: the wait goes on for the rest of the time.
      if (deadline.hasExpired()) return WaitResult::TIMED_OUT;
    }
  }

  // Sleeps through most of the rest at the pace the server has shown, so that its
  // segments do not each wake the thread, then takes what has come; a Cancel or
  // the server's close ends the sleep at once. Nagle's rule on the server's side
  // costs nothing here: the sleep ends, and its data is acknowledged, before the
  // last of the reply can have left the line.
  WaitResult WaitForRest(int ms, size_t due) override {
#ifdef __linux__
    const std::chrono::nanoseconds sleep = pace_.SleepFor(due);
    if (sleep.count() <= 0 || !open_ || !inbox_.empty() || lost_) return WaitForBytes(ms);
    const auto now = std::chrono::steady_clock::now();
    const auto end = now + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    if (now + sleep >= end || socket_.state() != QAbstractSocket::ConnectedState) return WaitForBytes(ms);
    if (SleepUnlessGoneOrWoken(int(socket_.socketDescriptor()), POLLRDHUP, waker_, now + sleep) == HandleWait::WOKEN)
      return WaitResult::WOKEN;
    if (TakeArrived()) return WaitResult::BYTES;
    if (lost_) return WaitResult::LINE_LOST;
    // Nothing came while it slept: the line has stopped, or was never as fast.
    pace_.Interrupted();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return WaitForBytes(int(left.count()));
#else
    // (Windows: a socket's network events cannot ask for a close alone.)
    (void)due;
    return WaitForBytes(ms);
#endif
  }

  std::string LostReason() const override { return lost_ ? lostReason_ : std::string(); }

  void DiscardInput() override {
    if (!open_) return;
    if (!lost_) ReadSocket();
    inbox_.clear();
    pace_.Interrupted();
  }

 private:
  bool Telnet() const { return address_->protocol == NetworkProtocol::RFC2217; }

  OpenResult FailOpen(std::string reason) {
    Close();
    return OpenResult::Failed(std::move(reason));
  }

  std::string DescribeConnectFailure() const {
    switch (socket_.error()) {
      case QAbstractSocket::ConnectionRefusedError:
        return where_ + ": the server refused the connection";
      case QAbstractSocket::HostNotFoundError:
        return where_ + ": no such host";
      case QAbstractSocket::SocketTimeoutError:
        return where_ + ": the server did not answer within " + std::to_string(kConnectTimeoutMs / 1000) + " seconds";
      default:
        return where_ + ": " + socket_.errorString().toStdString();
    }
  }

  HandleWait WaitReadable(const QDeadlineTimer& deadline) {
#ifdef _WIN32
    return WaitSocketOrWaker(uintptr_t(socket_.socketDescriptor()), waker_,
                             deadline.deadline<std::chrono::steady_clock>());
#else
    return WaitHandleOrWaker(int(socket_.socketDescriptor()), waker_, deadline.deadline<std::chrono::steady_clock>());
#endif
  }

  // Sets the server's line and waits until it has confirmed every setting; why not
  // when it has not, empty when it has.
  std::string Negotiate() {
    std::vector<uint8_t> offer = negotiation_.Start();
    Send(offer.data(), offer.size());
    QDeadlineTimer deadline(kNegotiationTimeoutMs);
    using State = telnet::ComPortNegotiation::State;
    while (negotiation_.Current() != State::READY) {
      if (negotiation_.Current() == State::REFUSED) {
        return where_ + ": the server does not let the serial line be set (no RFC 2217 support)";
      }
      if (lost_) {
        return where_ + ": the server closed the connection while the line was being set" + ServerText();
      }
      if (deadline.hasExpired()) {
        return where_ + ": the server did not confirm the line settings 38400 8N1";
      }
      if (Cancelled() || (socket_.bytesAvailable() == 0 && WaitReadable(deadline) == HandleWait::WOKEN)) {
        return where_ + ": the connection was cancelled while the line was being set";
      }
      ReadSocket();
    }
    return {};
  }

  // What a server that closes at once sends first is usually why ("Port's device
  // already in use"): the printable start of it, for the message.
  std::string ServerText() const {
    std::string text;
    for (uint8_t b : inbox_) {
      if (text.size() >= 80) break;
      if (b >= 0x20 && b < 0x7F)
        text += char(b);
      else if (!text.empty() && (b == '\r' || b == '\n'))
        break;
    }
    return text.empty() ? std::string() : " (\"" + text + "\")";
  }

  bool Cancelled() const { return waker_ && waker_->Notified(); }

  // After a wait: what the socket holds, and its data shown to the pace. False
  // when no data came (Telnet commands alone, or the server gone).
  bool TakeArrived() {
    const size_t before = inbox_.size();
    ReadSocket();
    if (inbox_.size() <= before) return false;
    pace_.Took(inbox_.size() - before, std::chrono::steady_clock::now());
    return true;
  }

  // Takes in one piece of what the socket holds, as much as the inbox has room
  // for: data into the inbox, the Telnet commands answered all at once.
  void ReadSocket() {
    const size_t room = kMaxInboxBytes - std::min(kMaxInboxBytes, inbox_.size());
    const qint64 want = std::min<qint64>(kSocketBufferBytes, qint64(room));
    // Into a buffer kept for it: a wake-up allocates nothing.
    if (readBuffer_.size() < size_t(kSocketBufferBytes)) readBuffer_.resize(size_t(kSocketBufferBytes));
    qint64 got = want > 0 ? socket_.read(readBuffer_.data(), want) : 0;
    // Nothing to read: Qt's poll notices a server that has closed.
    if (got <= 0 && want > 0 && socket_.state() == QAbstractSocket::ConnectedState) {
      socket_.waitForReadyRead(0);
      got = socket_.read(readBuffer_.data(), want);
    }
    if (got > 0) {
      AcknowledgeAtOnce(socket_.socketDescriptor());
      auto* raw = reinterpret_cast<const uint8_t*>(readBuffer_.data());
      const size_t count = size_t(got);
      if (Telnet()) {
        std::vector<telnet::Event> events;
        decoder_.Feed({raw, count}, inbox_, events);
        std::vector<uint8_t> answers;
        for (const telnet::Event& event : events) {
          std::vector<uint8_t> answer = negotiation_.Answer(event);
          answers.insert(answers.end(), answer.begin(), answer.end());
        }
        SendWithoutWaiting(answers);
      } else {
        inbox_.insert(inbox_.end(), raw, raw + count);
      }
    }
    if (!lost_ && socket_.state() != QAbstractSocket::ConnectedState) {
      lost_ = true;
      lostReason_ = where_ + ": the server closed the connection";
    }
  }

  // Answers go out as far as the socket takes them now; the rest leaves with
  // the next write or wait. Their total is bounded by the negotiation.
  void SendWithoutWaiting(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || socket_.state() != QAbstractSocket::ConnectedState) return;
    socket_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    socket_.flush();
  }

  // False when the socket refused the bytes; the line is then lost, with the reason.
  bool Send(const uint8_t* bytes, size_t count) {
    const bool taken = socket_.state() == QAbstractSocket::ConnectedState &&
                       socket_.write(reinterpret_cast<const char*>(bytes), qint64(count)) == qint64(count);
    while (taken && socket_.bytesToWrite() > 0) {
      if (!socket_.waitForBytesWritten(kWriteTimeoutMs)) break;
    }
    if (taken && socket_.state() == QAbstractSocket::ConnectedState) return true;
    if (!lost_) {
      lost_ = true;
      lostReason_ = where_ + ": " + socket_.errorString().toStdString();
    }
    return false;
  }

  std::optional<NetworkAddress> address_;
  std::string where_;
  std::string nameError_;   // what is wrong with the port name, when there is no address
  std::string lostReason_;  // why the server is gone, once it is
  QTcpSocket socket_;
  bool open_ = false;
  bool held_ = false;
  bool lost_ = false;
  std::vector<uint8_t> inbox_;
  std::vector<char> readBuffer_;
  LinePace pace_;
  telnet::Decoder decoder_;
  telnet::ComPortNegotiation negotiation_;
};

}  // namespace

std::unique_ptr<CommChannel> MakeNetworkChannel(const std::string& name) {
  std::string error;
  std::optional<NetworkAddress> address = ParseNetworkAddress(name, error);
  return std::make_unique<NetworkChannel>(std::move(address), std::move(error));
}

ChannelFactory WithNetworkChannels(ChannelFactory serial) {
  return [serial = std::move(serial)](const std::string& device) -> std::unique_ptr<CommChannel> {
    if (IsNetworkPortName(device)) return MakeNetworkChannel(device);
    return serial ? serial(device) : nullptr;
  };
}

}  // namespace orna
