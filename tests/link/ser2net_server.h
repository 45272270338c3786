// A real serial device server for the end-to-end tests: ser2net, in the
// foreground, on free loopback ports, with its configuration, pid file and
// output in the test's scratch folder (never the system's), stopped at the end.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/simulator.h"

namespace orna::testing {

// A loopback TCP port nothing listens on right now.
inline int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Whether something listens on 127.0.0.1:port, from the kernel's table (a probe
// connection would make the server open its device).
inline bool Listening(int port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream table("/proc/net/tcp");
  for (std::string line; std::getline(table, line);)
    if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos) return true;
  return false;
}

inline std::string Ser2NetPath() {
  for (const char* p : {"/usr/sbin/ser2net", "/usr/bin/ser2net", "/usr/local/sbin/ser2net"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}

class Ser2Net {
 public:
  // One raw and one RFC 2217 port in front of `device`, whose line the server
  // itself opens at `lineSettings` (the Telnet client then sets its own).
  // `options`: lines of the connections' options block ("chardelay: false").
  Ser2Net(const ScratchFolder& dir, const std::string& device, const std::string& lineSettings = "38400n81",
          const std::string& options = "")
      : dir_(dir), rawPort_(FreeLoopbackPort()), telnetPort_(FreeLoopbackPort()) {
    const std::string optionBlock = options.empty() ? "" : "  options:\n    " + options + "\n";
    std::ofstream yaml(dir / "ser2net.yaml");
    yaml << "connection: &raw\n"
         << "  accepter: tcp,127.0.0.1," << rawPort_ << "\n"
         << "  connector: serialdev," << device << "," << lineSettings << ",local\n"
         << optionBlock << "connection: &telnet\n"
         << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << telnetPort_ << "\n"
         << "  connector: serialdev," << device << "," << lineSettings << ",local\n"
         << optionBlock;
    yaml.close();
    Start();
  }
  ~Ser2Net() { Stop(); }

  bool Running() const { return pid_ > 0; }
  std::string RawUrl() const { return "tcp://127.0.0.1:" + std::to_string(rawPort_); }
  std::string TelnetUrl() const { return "rfc2217://127.0.0.1:" + std::to_string(telnetPort_); }
  std::string Output() const { return ReadText(dir_ / "ser2net.err") + ReadText(dir_ / "ser2net.out"); }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    Wait(pid_);
    pid_ = -1;
  }

 private:
  void Start() {
    std::string program = Ser2NetPath();
    if (program.empty() || rawPort_ <= 0 || telnetPort_ <= 0) return;
    // -n: foreground; -u: no UUCP lock files (they would go to a system folder).
    pid_ = Spawn({program, "-n", "-u", "-c", dir_ / "ser2net.yaml", "-P", dir_ / "ser2net.pid"}, dir_ / "ser2net.out",
                 dir_ / "ser2net.err");
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      if (Listening(rawPort_) && Listening(telnetPort_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
  }

  const ScratchFolder& dir_;
  int rawPort_, telnetPort_;
  pid_t pid_ = -1;
};

}  // namespace orna::testing
