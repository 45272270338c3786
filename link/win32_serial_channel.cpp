// The serial port channel on Windows: the port opened with overlapped I/O, so that
// a wait for bytes is one WaitForMultipleObjects on the pending read's event and
// the waker's. The read that waits is of one byte: it completes when its byte
// arrives, with no reliance on the port's event mask or its read time-outs, which
// not every serial driver serves; what has come besides is taken in one read.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <deque>
#include <string>

#include "common/printable_bytes.h"
#include "common/windows_text.h"
#include "link/serial_port_channel.h"
#include "link/waker.h"

namespace orna {
namespace {

constexpr DWORD kWriteTimeoutMs = 1000;
// A status query or a wait takes at most this many bytes in at once, so that a
// line that never pauses cannot keep it from returning.
constexpr size_t kMostTakenAtOnce = 4096;

// "COM5" -> "\\.\COM5": above COM9 the plain name does not open, and the device
// namespace holds every port. A name already in it is used as it is.
std::wstring DevicePath(const std::string& device) {
  if (device.rfind("\\\\.\\", 0) == 0) return WideFromUtf8(device);
  return L"\\\\.\\" + WideFromUtf8(device);
}

std::string DescribeOpenFailure(const std::string& device, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return device + ": no such device";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      // A port opens for one program at a time.
      return device + ": the port is held by another program";
    default:
      return device + ": " + SystemErrorText(error);
  }
}

// The port's name in the device namespace, upper case: "com5" and "\\.\COM5" are one port.
std::wstring PortKey(const std::string& device) {
  std::wstring key = DevicePath(device).substr(4);
  for (wchar_t& c : key) c = wchar_t(::towupper(c));
  return key;
}

class Win32SerialChannel final : public CommChannel {
 public:
  explicit Win32SerialChannel(std::string device) : device_(std::move(device)) {}
  ~Win32SerialChannel() override {
    Close();
    if (readEvent_) ::CloseHandle(readEvent_);
    if (writeEvent_) ::CloseHandle(writeEvent_);
  }

  OpenResult Open() override {
    if (port_ != INVALID_HANDLE_VALUE) return OpenResult::Opened();
    if (!readEvent_) readEvent_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!writeEvent_) writeEvent_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!readEvent_ || !writeEvent_) {
      return OpenResult::Failed(device_ + ": " + SystemErrorText(::GetLastError()));
    }
    // A port opens for one handle at a time, but not every serial driver keeps to
    // that (wine's does not): a named mutex per port makes two links of this
    // program, or two programs, one port all the same.
    ::SetLastError(ERROR_SUCCESS);
    HANDLE claim = ::CreateMutexW(nullptr, FALSE, (L"Local\\orna-editor-port-" + PortKey(device_)).c_str());
    if (!claim || ::GetLastError() == ERROR_ALREADY_EXISTS) {
      if (claim) ::CloseHandle(claim);
      return OpenResult::Failed(device_ + ": the port is held by another program");
    }
    // No sharing: the port is this link's alone while it is open.
    HANDLE port = ::CreateFileW(DevicePath(device_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(claim);
      return OpenResult::Failed(DescribeOpenFailure(device_, error));
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb)) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(port);
      ::CloseHandle(claim);
      return OpenResult::Failed(device_ + ": not a serial device (" + SystemErrorText(error) + ")");
    }
    dcb.BaudRate = CBR_38400;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;  // NUL bytes are data
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!::SetCommState(port, &dcb)) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(port);
      ::CloseHandle(claim);
      return OpenResult::Failed(device_ + ": cannot set 38400 8N1 (" + SystemErrorText(error) + ")");
    }
    // Zero time-outs: a read waits until its byte is there, a write until it is out.
    COMMTIMEOUTS timeouts{};
    ::SetCommTimeouts(port, &timeouts);
    ::PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    port_ = port;
    claim_ = claim;
    inbox_.clear();
    pending_ = false;
    lost_ = false;
    return OpenResult::Opened();
  }

  void Close() override {
    if (port_ == INVALID_HANDLE_VALUE) return;
    if (pending_) {
      ::CancelIoEx(port_, &readOv_);
      DWORD n = 0;
      // The read's buffer must stay until the system is done with it.
      ::GetOverlappedResult(port_, &readOv_, &n, TRUE);
      pending_ = false;
    }
    ::CloseHandle(port_);
    port_ = INVALID_HANDLE_VALUE;
    ::CloseHandle(claim_);
    claim_ = nullptr;
    inbox_.clear();
  }

  int Write(const uint8_t* buffer, size_t count) override {
    if (port_ == INVALID_HANDLE_VALUE || !buffer) return 0;
    TraceBytes(TraceDirection::SENT, reinterpret_cast<const uint8_t*>(buffer), count);
    OVERLAPPED ov{};
    ov.hEvent = writeEvent_;
    ::ResetEvent(writeEvent_);
    DWORD written = 0;
    if (!::WriteFile(port_, buffer, DWORD(count), &written, &ov)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_IO_PENDING) {
        // The system refused the bytes: nothing of this request reaches the module.
        lostReason_ = device_ + ": " + SystemErrorText(error);
        lost_ = true;
        return -1;
      }
      // The bytes leave while we wait; a write that does not finish in time is
      // still reported as complete: the missing reply tells.
      if (::WaitForSingleObject(writeEvent_, kWriteTimeoutMs) != WAIT_OBJECT_0) {
        ::CancelIoEx(port_, &ov);
      }
      ::GetOverlappedResult(port_, &ov, &written, TRUE);
    }
    return int(count);
  }

  int Read(uint8_t* buffer, size_t count) override {
    if (port_ == INVALID_HANDLE_VALUE || !buffer || count == 0) return 0;
    // Serves what the last wait or status query took in; never waits.
    size_t n = 0;
    while (n < count && !inbox_.empty()) {
      buffer[n++] = inbox_.front();
      inbox_.pop_front();
    }
    if (n > 0) TraceBytes(TraceDirection::RECEIVED, reinterpret_cast<const uint8_t*>(buffer), n);
    return int(n);
  }

  int GetStatus(CommStatus& status) override {
    if (port_ == INVALID_HANDLE_VALUE) return 0;
    if (inbox_.empty()) CollectReads();
    DWORD errors = 0;
    COMSTAT comstat{};
    ::ClearCommError(port_, &errors, &comstat);
    status.flags = 0;
    status.inQueue = uint32_t(inbox_.size());
    status.outQueue = comstat.cbOutQue;
    return 1;
  }

  WaitResult WaitForBytes(int ms) override {
    if (port_ == INVALID_HANDLE_VALUE) return WaitResult::LINE_LOST;
    if (!inbox_.empty()) return WaitResult::BYTES;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
      CollectReads();
      if (!inbox_.empty()) return WaitResult::BYTES;
      if (lost_) return WaitResult::LINE_LOST;
      switch (WaitHandleOrWaker(readEvent_, waker_, deadline)) {
        case HandleWait::WOKEN:
          return WaitResult::WOKEN;
        case HandleWait::TIMED_OUT:
          CollectReads();  // a byte that came with the time-out still counts
          return inbox_.empty() ? WaitResult::TIMED_OUT : WaitResult::BYTES;
        case HandleWait::READABLE:
          break;  // the pending read is done: CollectReads collects it
      }
    }
  }

  std::string LostReason() const override { return lost_ ? lostReason_ : std::string(); }

  void DiscardInput() override {
    if (port_ == INVALID_HANDLE_VALUE) return;
    CollectReads();
    inbox_.clear();
  }

 private:
  // Collects the bytes of a finished read and, in one read, whatever the port holds
  // besides, and leaves a one-byte read pending whose event says when the next byte
  // is there. (A read of what the port says it holds finishes at once: with zero
  // time-outs a read waits only for bytes that are not there.)
  void CollectReads() {
    for (size_t taken = 0; taken < kMostTakenAtOnce && !lost_;) {
      DWORD n = 0;
      if (pending_) {
        if (!::GetOverlappedResult(port_, &readOv_, &n, FALSE)) {
          const DWORD error = ::GetLastError();
          if (error == ERROR_IO_INCOMPLETE) return;  // still waiting for its byte
          pending_ = false;
          lost_ = true;  // the device is gone, or the driver gave up on it
          return;
        }
        pending_ = false;
        taken += Keep(n);
        continue;
      }
      DWORD errors = 0;
      COMSTAT comstat{};
      DWORD want = 1;
      if (::ClearCommError(port_, &errors, &comstat) && comstat.cbInQue > 1)
        want = DWORD(std::min<size_t>(comstat.cbInQue, std::min(sizeof readBuffer_, kMostTakenAtOnce - taken)));
      readOv_ = OVERLAPPED{};
      readOv_.hEvent = readEvent_;
      ::ResetEvent(readEvent_);
      if (::ReadFile(port_, readBuffer_, want, &n, &readOv_)) {
        taken += Keep(n);
        continue;
      }
      if (::GetLastError() == ERROR_IO_PENDING) {
        pending_ = true;
        continue;  // it may have finished already
      }
      lost_ = true;
      return;
    }
  }

  // The bytes of a finished read into the inbox; how many count as taken (at least
  // one, so that reads that bring nothing cannot keep CollectReads going).
  size_t Keep(DWORD n) {
    inbox_.insert(inbox_.end(), readBuffer_, readBuffer_ + n);
    return n > 0 ? size_t(n) : 1;
  }

  std::string device_;
  HANDLE port_ = INVALID_HANDLE_VALUE;
  HANDLE claim_ = nullptr;  // the port's named mutex, held while it is open
  HANDLE readEvent_ = nullptr;
  HANDLE writeEvent_ = nullptr;
  OVERLAPPED readOv_{};
  uint8_t readBuffer_[512] = {};  // the pending read's buffer
  bool pending_ = false;
  bool lost_ = false;
  std::deque<uint8_t> inbox_;
  std::string lostReason_;  // a refused write's, in the system's words
};

}  // namespace

std::unique_ptr<CommChannel> MakeSerialPortChannel(const std::string& device) {
  return std::make_unique<Win32SerialChannel>(device);
}

}  // namespace orna
