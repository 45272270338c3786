// orna-sim: plays the PLC CPU and the Ethernet module on a pseudo-terminal, so
// that the tool can be run and tested without hardware.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/printable_bytes.h"
#include "orna_version.h"
#include "sim/device.h"
#include "sim/tcp_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using orna::PrintableBytes;
using orna::sim::Device;
using orna::sim::Fault;
using orna::sim::FrameSplitter;

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler. Run tests it before each pass, so a stop request ends the loop normally and main still
// reaches its clean-up.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Ctrl-C and a plain kill end the simulator at its next turn; a client gone
// mid-write is an error of that write, not the end of the program.
void StopOnSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

// Whether the link at `path` still names `device`: one that another simulator took
// over (--replace) is its now, and stays.
bool LinkPointsAt(const std::string& path, const std::string& device) {
  char target[4096];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
  return n > 0 && size_t(n) < sizeof target && std::string(target, size_t(n)) == device;
}

const char kUsage[] =
    "Usage: orna-sim [OPTIONS]\n"
    "Plays the PLC CPU and the Ethernet module behind the loader port on a pseudo-terminal\n"
    "and prints the terminal's device path on standard output; with --listen, on a TCP port\n"
    "instead, as a serial device server would, and prints the address it listens on.\n"
    "\n"
    "Options:\n"
    "  --link PATH          also make PATH a symbolic link to the device; a PATH that exists\n"
    "                       is refused (another simulator's link, say); removed at exit\n"
    "                       while it still points at this device\n"
    "  --replace            with --link: take over a PATH that is a symbolic link already\n"
    "  --listen HOST:PORT   serve one client at a time on TCP instead of a pseudo-terminal (port 0:\n"
    "                       any free one): raw bytes, or Telnet with serial port control\n"
    "                       (RFC 2217) when the client's first byte asks for it\n"
    "  --baud N             pace both directions as a line of N baud would (10 bits a byte)\n"
    "  --load SLOT:FILE     preload the two blocks of a frame file (.ent) into a slot\n"
    "  --memory-size N      module memory in bytes; reads at or past it have no data (default 65536)\n"
    "  --memory-counter ADDR\n"
    "                       the memory byte at ADDR counts the reads that covered it\n"
    "  --fault N:KIND[:ARG]\n"
    "                       on the N-th frame received (from 1), instead of the normal reply:\n"
    "                         nak:CODE        NAK with the code, EOT in place\n"
    "                         nak-short:CODE  NAK with the code and EOT right after it\n"
    "                         silent          no reply\n"
    "                         garbage         a reply starting with neither ACK nor NAK\n"
    "                         badbcc          the right reply with a wrong check\n"
    "                         noeot           the right reply with a stray byte before EOT\n"
    "                         cut             the right reply without its EOT\n"
    "                         slow:MS         the right reply, MS milliseconds late\n"
    "                         hangup          close the line and exit\n"
    "                         hangup-after    the right reply, then close the line 300 ms later\n"
    "                                         and exit\n"
    "                         remote-error:CODE  a remote-parameter reply with that error code\n"
    "                       (may be given more than once)\n"
    "  --verbose            log every frame and reply on standard error\n"
    "  --timing FILE        for each request after a reply, log to FILE the microseconds from the\n"
    "                       reply's last byte to the request's first byte, and how late that last\n"
    "                       byte went out\n"
    "  --prompt             run at the lowest real-time priority where allowed, so that a busy\n"
    "                       machine delays the simulated device as little as possible\n"
    "  -V, --version        show the version and exit\n"
    "  -h, --help           show this help and exit\n";

struct Options {
  long baud = 0;
  std::string link;
  bool replaceLink = false;
  std::string listen;  // HOST:PORT to serve on instead of a pseudo-terminal
  std::vector<Fault> faults;
  std::vector<std::pair<int, std::string>> loads;
  long memorySize = 0x10000;
  long memoryCounter = -1;
  bool verbose = false;
  std::string timing;  // where to log the client's reaction times, if anywhere
  bool prompt = false;
};

int Usage(const char* problem) {
  std::fprintf(stderr, "orna-sim: %s\n%s", problem, kUsage);
  return 2;
}

// Base 0 lets strtol take decimal, 0x hex and leading-0 octal: "0x10" gives 16 and "010" gives 8.
// Empty text, trailing characters ("12k") and overflow (through errno) fail, as does a number
// outside lo..hi. `value` is written even then, so callers must not use it after false.
bool ParseLong(const char* text, long lo, long hi, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 0);
  return *text && *end == 0 && errno == 0 && value >= lo && value <= hi;
}

struct Outgoing {
  uint8_t byte;
  Clock::time_point due;
};

class Simulator {
 public:
  Simulator(const Options& options, Device& device) : options_(options), device_(device) {
    // Ten bits a byte, in nanoseconds: 9600 baud gives 1,041,666 ns and 38400 gives 260,416 ns.
    // Zero stands for an unpaced line, and the pacing code tests for it.
    if (options.baud > 0) byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / options.baud);
    if (!options.timing.empty()) timing_ = std::fopen(options.timing.c_str(), "w");
    // Line buffering puts each measurement in the file as soon as it is made, so the log can be
    // read while the simulator still runs.
    if (timing_) std::setvbuf(timing_, nullptr, _IOLBF, 0);
  }
  ~Simulator() {
    if (timing_) std::fclose(timing_);
  }

  // Runs until a signal or a hang-up fault (or, for a TCP client, until it goes). 0,
  // or 1 when the line failed.
  int Run(int master) {
    master_ = master;
    while (!stopRequested) {
      auto now = Clock::now();
      ProcessDueFrames(now);
      if (hungUp_ || clientGone_) return 0;
      if (!Transmit(now)) return 1;
      if (hangUpAfterReply_ && tx_.empty()) {
        // The reply's last bytes are in the terminal; the client gets a moment to
        // read them before the line goes.
        if (hangUpAt_ == Clock::time_point{}) hangUpAt_ = now + std::chrono::milliseconds(300);
        if (now >= hangUpAt_) return 0;
      }
      pollfd p[2] = {{master_, POLLIN, 0}, {listener_, POLLIN, 0}};
      timespec timeout = Timeout(Clock::now());
      int r = ::ppoll(p, listener_ >= 0 ? 2 : 1, &timeout, nullptr);
      if (r < 0) {
        if (errno == EINTR) continue;
        std::perror("orna-sim: poll");
        return 1;
      }
      if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) Receive();
      if (r > 0 && listener_ >= 0 && (p[1].revents & POLLIN)) RefuseSecondClient();
    }
    return 0;
  }

  // Serves one TCP client on `client` until it goes: the line's state starts afresh,
  // the device's stays, as a PLC's does when a cable is plugged again.
  int Serve(int client, int listener) {
    listener_ = listener;
    clientGone_ = false;
    telnet_ = orna::sim::TelnetServer();
    socket_ = true;
    splitter_ = FrameSplitter();
    frames_.clear();
    tx_.clear();
    return Run(client);
  }
  bool HungUp() const { return hungUp_; }

 private:
  // A serial server's port is one client's at a time: another is let in and closed.
  void RefuseSecondClient() {
    int other = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (other >= 0) ::close(other);
  }

  void Receive() {
    uint8_t raw[4096];
    ssize_t got = ::read(master_, raw, sizeof raw);
    if (socket_ && (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))) clientGone_ = true;
    if (got <= 0) return;  // EIO while no program holds the terminal: nothing to read
    std::vector<uint8_t> data, answers;
    if (socket_)
      telnet_.Incoming(raw, size_t(got), data, answers);
    else
      data.assign(raw, raw + got);
    if (!answers.empty()) WriteAll(answers);
    const uint8_t* buffer = data.data();
    const ssize_t n = ssize_t(data.size());
    if (n == 0) return;
    auto now = Clock::now();
    if (timing_ && replyEnded_) {
      replyEnded_ = false;
      std::fprintf(timing_, "%lld %lld\n", Microseconds(now - replyEnd_), Microseconds(replyLateness_));
    }
    for (ssize_t i = 0; i < n; ++i) {
      // On a paced line a byte arrives one byte time after the one before it.
      Clock::time_point arrival = now;
      if (byteTime_.count()) arrival = rxFree_ = std::max(rxFree_, now) + byteTime_;
      for (auto& frame : splitter_.Feed(&buffer[i], 1)) frames_.push_back({std::move(frame), arrival});
    }
  }

  void ProcessDueFrames(Clock::time_point now) {
    while (!frames_.empty() && frames_.front().ready <= now) {
      auto [frame, ready] = std::move(frames_.front());
      frames_.pop_front();
      orna::sim::Reply reply = device_.Handle(frame);
      if (options_.verbose)
        std::fprintf(stderr, "orna-sim: #%d %s -> %s%s\n", device_.requests(),
                     PrintableBytes(frame.data(), frame.size()).c_str(),
                     reply.hangUp ? "(hang-up)" : PrintableBytes(reply.bytes.data(), reply.bytes.size()).c_str(),
                     reply.delayMs ? " (late)" : "");
      if (reply.hangUp) {
        hungUp_ = true;
        return;
      }
      if (reply.hangUpAfter) hangUpAfterReply_ = true;
      Clock::time_point start = std::max(now, ready) + std::chrono::milliseconds(reply.delayMs);
      for (uint8_t b : reply.bytes) {
        Clock::time_point due = start;
        if (byteTime_.count()) due = txFree_ = std::max(txFree_, start) + byteTime_;
        tx_.push_back({b, due});
      }
    }
  }

  // Writes the bytes that are due, kBurst at a time as a receive FIFO would hand them
  // on, the last byte of a reply exactly on time.
  bool Transmit(Clock::time_point now) {
    if (tx_.empty()) return true;
    size_t burstEnd = std::min<size_t>(kBurst, tx_.size()) - 1;
    if (tx_[burstEnd].due > now) return true;
    std::vector<uint8_t> out;
    Clock::time_point lastDue = now;
    while (!tx_.empty() && tx_.front().due <= now) {
      out.push_back(tx_.front().byte);
      lastDue = tx_.front().due;
      tx_.pop_front();
    }
    if (telnet_.Telnet()) {
      // Telnet's escapes are the server's business, not the line's: no pacing for them.
      WriteAll(telnet_.Outgoing(out.data(), out.size()));
      out.clear();
    }
    size_t written = 0;
    while (written < out.size()) {
      ssize_t n = ::write(master_, out.data() + written, out.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) break;
        std::perror("orna-sim: write");
        return false;
      }
      written += size_t(n);
    }
    // What the terminal could not take yet goes first next time.
    for (size_t i = out.size(); i > written; --i) tx_.push_front({out[i - 1], now});
    if (tx_.empty() && timing_) {
      replyEnd_ = Clock::now();
      replyLateness_ = replyEnd_ - lastDue;
      replyEnded_ = true;
    }
    return true;
  }

  // Bytes that go out whole (Telnet's answers and escaped data): a socket takes them.
  void WriteAll(const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
      ssize_t n = ::send(master_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      if (n <= 0) {
        clientGone_ = true;
        return;
      }
      written += size_t(n);
    }
  }

  // Until the next thing to do, to the microsecond: a line's timing is finer than
  // a millisecond (a byte takes 260 us at 38400 baud).
  timespec Timeout(Clock::time_point now) const {
    Clock::time_point next = now + std::chrono::milliseconds(200);
    if (!frames_.empty()) next = std::min(next, frames_.front().ready);
    if (!tx_.empty()) next = std::min(next, tx_[std::min<size_t>(kBurst, tx_.size()) - 1].due);
    if (hangUpAt_ != Clock::time_point{}) next = std::min(next, hangUpAt_);
    long long ns = next <= now ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count();
    return timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
  }

  // Bytes handed on together, as a receive FIFO with a trigger level of 8 does.
  static constexpr size_t kBurst = 8;
  // A frame already read in full, which counts as received from `ready` on.
  struct PendingFrame {
    std::vector<uint8_t> bytes;
    Clock::time_point ready;
  };

  const Options& options_;
  Device& device_;
  int master_ = -1;
  std::chrono::nanoseconds byteTime_{0};
  Clock::time_point rxFree_{}, txFree_{};
  FrameSplitter splitter_;
  std::deque<PendingFrame> frames_;
  std::deque<Outgoing> tx_;
  bool hungUp_ = false;
  bool hangUpAfterReply_ = false;  // the line goes once the bytes waiting are out
  Clock::time_point hangUpAt_{};
  bool socket_ = false;  // the line is a TCP client: its end is the end of the session
  bool clientGone_ = false;
  int listener_ = -1;  // the TCP port, while a client is served
  orna::sim::TelnetServer telnet_;
  std::FILE* timing_ = nullptr;
  bool replyEnded_ = false;
  Clock::time_point replyEnd_{};
  Clock::duration replyLateness_{};

  static long long Microseconds(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  }
};

// False when the file cannot be opened or a read fails badly. An empty file succeeds with no bytes
// and is left to LoadProject to judge.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Serves the TCP port: one client after another until a signal or a hang-up fault.
int ServeTcp(const Options& options, Device& device) {
  std::string bound, error;
  int listener = orna::sim::ListenTcp(options.listen, bound, error);
  if (listener < 0) {
    std::fprintf(stderr, "orna-sim: %s\n", error.c_str());
    return 1;
  }
  StopOnSignals();
  std::printf("%s\n", bound.c_str());
  std::fflush(stdout);
  Simulator simulator(options, device);
  int status = 0;
  while (!stopRequested && status == 0 && !simulator.HungUp()) {
    pollfd p{listener, POLLIN, 0};
    timespec wait{0, 200'000'000};
    if (::ppoll(&p, 1, &wait, nullptr) <= 0 || !(p.revents & POLLIN)) continue;
    int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
    int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (options.verbose) std::fprintf(stderr, "orna-sim: client connected\n");
    status = simulator.Serve(client, listener);
    ::close(client);
    if (options.verbose) std::fprintf(stderr, "orna-sim: client gone\n");
  }
  ::close(listener);
  return status;
}

// What the command line asks for. nullopt when the simulator is to run, else the
// exit status: 0 after --help or --version, 2 after a usage error.
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        Usage((std::string(name) + " needs a value").c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version" || a == "-V") {
      std::printf("orna-sim (Orna Editor) %s\n", orna::build::kVersionText);
      return 0;
    } else if (a == "--link") {
      options.link = value("--link");
    } else if (a == "--replace") {
      options.replaceLink = true;
    } else if (a == "--listen") {
      options.listen = value("--listen");
    } else if (a == "--baud") {
      if (!ParseLong(value("--baud"), 1, 10'000'000, options.baud)) return Usage("--baud takes a rate from 1");
    } else if (a == "--memory-size") {
      if (!ParseLong(value("--memory-size"), 0, 0x10000, options.memorySize))
        return Usage("--memory-size takes 0 to 65536");
    } else if (a == "--memory-counter") {
      if (!ParseLong(value("--memory-counter"), 0, 0xFFFF, options.memoryCounter))
        return Usage("--memory-counter takes an address from 0 to 0xFFFF");
    } else if (a == "--load") {
      std::string v = value("--load");
      size_t colon = v.find(':');
      long slot = -1;
      if (colon == std::string::npos || !ParseLong(v.substr(0, colon).c_str(), 0, 55, slot))
        return Usage("--load takes SLOT:FILE with a slot from 0 to 55");
      options.loads.emplace_back(int(slot), v.substr(colon + 1));
    } else if (a == "--fault") {
      std::string v = value("--fault");
      auto fault = orna::sim::ParseFault(v);
      if (!fault) return Usage(("bad fault \"" + v + "\"").c_str());
      options.faults.push_back(*fault);
    } else if (a == "--verbose") {
      options.verbose = true;
    } else if (a == "--timing") {
      options.timing = value("--timing");
    } else if (a == "--prompt") {
      options.prompt = true;
    } else {
      return Usage(("unknown argument \"" + a + "\"").c_str());
    }
  }
  return std::nullopt;
}

// The device as the options set it up: memory, faults and the preloaded frame
// files. False after saying which file could not be loaded.
bool SetUpDevice(const Options& options, Device& device) {
  device.SetMemorySize(uint32_t(options.memorySize));
  if (options.memoryCounter >= 0) device.SetMemoryCounter(uint32_t(options.memoryCounter));
  for (const Fault& f : options.faults) device.AddFault(f);
  for (const auto& [slot, path] : options.loads) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) {
      std::fprintf(stderr, "orna-sim: %s: %s\n", path.c_str(), std::strerror(errno));
      return false;
    }
    if (!device.LoadProject(slot, file)) {
      std::fprintf(stderr, "orna-sim: %s: not a frame file (too short)\n", path.c_str());
      return false;
    }
  }
  return true;
}

// The pseudo-terminal, both ends: the master the simulator serves and the slave it
// holds open itself, so that the terminal does not hang up each time a client closes
// it; the slave also gets raw settings before any client comes.
struct Terminal {
  int master = -1;
  int slave = -1;
  std::string path;
};

bool OpenTerminal(Terminal& terminal) {
  terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal.master < 0 || ::grantpt(terminal.master) != 0 || ::unlockpt(terminal.master) != 0) {
    std::perror("orna-sim: pseudo-terminal");
    return false;
  }
  terminal.path = ::ptsname(terminal.master);
  terminal.slave = ::open(terminal.path.c_str(), O_RDWR | O_NOCTTY);
  if (terminal.slave < 0) {
    std::perror("orna-sim: open terminal");
    return false;
  }
  termios t{};
  if (::tcgetattr(terminal.slave, &t) == 0) {
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B38400);
    ::tcsetattr(terminal.slave, TCSANOW, &t);
  }
  ::fcntl(terminal.master, F_SETFL, ::fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
  return true;
}

// --link: the symbolic link to the device. False after saying why it was not made.
bool MakeLink(const Options& options, const std::string& devicePath) {
  // A link that exists may be a running simulator's: taking it would leave that one unreachable.
  struct stat st {};
  if (::lstat(options.link.c_str(), &st) == 0) {
    if (!options.replaceLink || !S_ISLNK(st.st_mode)) {
      std::fprintf(stderr, "orna-sim: %s: %s\n", options.link.c_str(),
                   S_ISLNK(st.st_mode) ? "exists (--replace takes the link over)"
                                       : "exists and is not a symbolic link; it is left as it is");
      return false;
    }
    ::unlink(options.link.c_str());
  }
  if (::symlink(devicePath.c_str(), options.link.c_str()) != 0) {
    std::fprintf(stderr, "orna-sim: %s: %s\n", options.link.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// Serves the pseudo-terminal until a signal or a hang-up fault.
int ServeTerminal(const Options& options, Device& device) {
  Terminal terminal;
  if (!OpenTerminal(terminal)) return 1;
  if (!options.link.empty() && !MakeLink(options, terminal.path)) return 1;

  StopOnSignals();

  std::printf("%s\n", terminal.path.c_str());
  std::fflush(stdout);

  if (options.prompt) {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (sched_setscheduler(0, SCHED_FIFO, &param) != 0) std::fprintf(stderr, "orna-sim: --prompt: not allowed here\n");
  }
  Simulator simulator(options, device);
  int status = simulator.Run(terminal.master);
  ::close(terminal.slave);
  ::close(terminal.master);
  if (!options.link.empty() && LinkPointsAt(options.link, terminal.path)) ::unlink(options.link.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = ParseArguments(argc, argv, options)) return *status;
  Device device;
  if (!SetUpDevice(options, device)) return 1;
  return options.listen.empty() ? ServeTerminal(options, device) : ServeTcp(options, device);
}
