// The simulator's TCP side: the listening socket that stands for a serial device
// server's port, and the Telnet layer with serial port control that a client may
// ask for (its first byte an IAC), answered as a serial server answers it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/telnet_codec.h"

namespace orna::sim {

// Listens on "HOST:PORT" ("[::1]:PORT" for IPv6; port 0 for any free one). The
// socket's descriptor, or -1 with `error` set; `bound` is the address it has.
int ListenTcp(const std::string& hostPort, std::string& bound, std::string& error);

// One client's Telnet state. Until the client's first byte it is undecided: an
// IAC makes the session Telnet, anything else raw bytes for good.
class TelnetServer {
 public:
  // The client's bytes: the line's data goes to `data`, answers due to the client
  // to `replies`.
  void Incoming(const uint8_t* bytes, size_t count, std::vector<uint8_t>& data, std::vector<uint8_t>& replies);
  // The line's bytes as they go to the client.
  std::vector<uint8_t> Outgoing(const uint8_t* bytes, size_t count) const;
  bool Telnet() const { return mode_ == Mode::TELNET; }

 private:
  void Answer(const telnet::Event& event, std::vector<uint8_t>& replies);

  enum class Mode { UNDECIDED, RAW, TELNET };
  Mode mode_ = Mode::UNDECIDED;
  telnet::Decoder decoder_;
  // Options already agreed, so that a request is answered once (no loops).
  bool weWill_[256] = {};
  bool weDo_[256] = {};
};

}  // namespace orna::sim
