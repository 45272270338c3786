// A TCP server on the loopback that sends one pattern without end from the
// moment a client connects, and reads nothing until it is told to stop: the
// client's answers pile up in the kernel as they would with a hostile server.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace orna::testing {

class FloodServer {
 public:
  explicit FloodServer(std::vector<uint8_t> pattern) : pattern_(std::move(pattern)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listener_, 1) != 0) return;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~FloodServer() { Stop(); }

  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  // Ends the flood and takes in all the client sent; the count of those bytes.
  size_t Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return received_;
  }

 private:
  void Run() {
    pollfd p{listener_, POLLIN, 0};
    while (!stop_ && ::poll(&p, 1, 50) == 0) {
    }
    if (stop_) return;
    int c = ::accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    ::fcntl(c, F_SETFL, O_NONBLOCK);
    std::vector<uint8_t> burst;
    while (burst.size() < 16384) burst.insert(burst.end(), pattern_.begin(), pattern_.end());
    while (!stop_) {
      if (::send(c, burst.data(), burst.size(), MSG_NOSIGNAL) < 0) {
        pollfd w{c, POLLOUT, 0};
        if (::poll(&w, 1, 20) < 0) break;
      }
    }
    uint8_t buf[4096];
    for (;;) {
      pollfd r{c, POLLIN, 0};
      if (::poll(&r, 1, 200) <= 0) break;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      received_ += size_t(n);
    }
    ::close(c);
  }

  std::vector<uint8_t> pattern_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  size_t received_ = 0;
};

}  // namespace orna::testing
