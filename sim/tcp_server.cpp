#include "sim/tcp_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orna::sim {
namespace {

using namespace orna::telnet;

bool SplitHostPort(const std::string& text, std::string& host, std::string& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  host = text.substr(0, colon);
  port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return !host.empty();
}

// The options a serial server takes from its client: binary both ways, no go-ahead,
// and the serial port control from the client's side only.
bool ServerWill(uint8_t option) { return option == OPTION_BINARY || option == OPTION_SUPPRESS_GO_AHEAD; }
bool ServerDo(uint8_t option) { return ServerWill(option) || option == OPTION_COM_PORT; }

}  // namespace

int ListenTcp(const std::string& hostPort, std::string& bound, std::string& error) {
  std::string host, port;
  if (!SplitHostPort(hostPort, host, port)) {
    error = "--listen takes HOST:PORT";
    return -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int r = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); r != 0) {
    error = hostPort + ": " + ::gai_strerror(r);
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
      error = hostPort + ": " + std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  char name[NI_MAXHOST] = {}, service[NI_MAXSERV] = {};
  ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, name, sizeof name, service, sizeof service,
                NI_NUMERICHOST | NI_NUMERICSERV);
  const bool v6 = addr.ss_family == AF_INET6;
  bound = (v6 ? "[" + std::string(name) + "]" : std::string(name)) + ":" + service;
  return fd;
}

void TelnetServer::Incoming(const uint8_t* bytes, size_t count, std::vector<uint8_t>& data,
                            std::vector<uint8_t>& replies) {
  if (count == 0) return;
  if (mode_ == Mode::UNDECIDED) mode_ = bytes[0] == IAC ? Mode::TELNET : Mode::RAW;
  if (mode_ == Mode::RAW) {
    data.insert(data.end(), bytes, bytes + count);
    return;
  }
  std::vector<Event> events;
  decoder_.Feed({bytes, count}, data, events);
  for (const Event& e : events) Answer(e, replies);
}

void TelnetServer::Answer(const Event& event, std::vector<uint8_t>& replies) {
  auto say = [&](uint8_t verb, uint8_t option) { replies.insert(replies.end(), {IAC, verb, option}); };
  if (event.kind == Event::SUBNEGOTIATION) {
    // Each line setting is confirmed with its code plus 100 and the value taken.
    if (event.option != OPTION_COM_PORT || event.payload.empty()) return;
    replies.insert(replies.end(), {IAC, SB, OPTION_COM_PORT, uint8_t(event.payload[0] + kServerReplyOffset)});
    for (size_t i = 1; i < event.payload.size(); ++i) {
      replies.push_back(event.payload[i]);
      if (event.payload[i] == IAC) replies.push_back(IAC);
    }
    replies.insert(replies.end(), {IAC, SE});
    return;
  }
  if (event.kind != Event::OPTION) return;
  const uint8_t option = event.option;
  switch (event.verb) {
    case WILL:
      if (weDo_[option]) break;
      weDo_[option] = ServerDo(option);
      say(weDo_[option] ? DO : DONT, option);
      break;
    case DO:
      if (weWill_[option]) break;
      weWill_[option] = ServerWill(option);
      say(weWill_[option] ? WILL : WONT, option);
      break;
    case WONT:
      if (weDo_[option]) weDo_[option] = false, say(DONT, option);
      break;
    case DONT:
      if (weWill_[option]) weWill_[option] = false, say(WONT, option);
      break;
    default:
      break;
  }
}

std::vector<uint8_t> TelnetServer::Outgoing(const uint8_t* bytes, size_t count) const {
  if (mode_ != Mode::TELNET) return std::vector<uint8_t>(bytes, bytes + count);
  return EscapeData({bytes, count});
}

}  // namespace orna::sim
