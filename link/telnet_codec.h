// The Telnet layer of a network serial server (RFC 854/855) with the serial
// port control option (RFC 2217): the decoder that splits what the server sends
// into data bytes and option events, the escaping of data going out, and the
// negotiation that sets the line to 38400 8N1 without flow control. Plain bytes
// in and out: the socket lives in link/network_channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orna::telnet {

inline constexpr uint8_t SE = 240;
inline constexpr uint8_t NOP = 241;
inline constexpr uint8_t SB = 250;
inline constexpr uint8_t WILL = 251;
inline constexpr uint8_t WONT = 252;
inline constexpr uint8_t DO = 253;
inline constexpr uint8_t DONT = 254;
inline constexpr uint8_t IAC = 255;

inline constexpr uint8_t OPTION_BINARY = 0;
inline constexpr uint8_t OPTION_SUPPRESS_GO_AHEAD = 3;
inline constexpr uint8_t OPTION_COM_PORT = 44;

// Sub-commands of the serial port option as the client sends them; the server
// answers each with the same code plus 100.
inline constexpr uint8_t SET_BAUDRATE = 1;
inline constexpr uint8_t SET_DATASIZE = 2;
inline constexpr uint8_t SET_PARITY = 3;
inline constexpr uint8_t SET_STOPSIZE = 4;
inline constexpr uint8_t SET_CONTROL = 5;
inline constexpr uint8_t kServerReplyOffset = 100;

// The longest sub-negotiation payload kept; the rest of a longer one is dropped
// (the event says so), so that a peer cannot make us hold unbounded input.
inline constexpr size_t kMaxSubnegotiation = 64;

struct Event {
  enum Kind : uint8_t {
    OPTION,          // `verb` WILL/WONT/DO/DONT for `option`
    SUBNEGOTIATION,  // IAC SB `option` payload IAC SE
    COMMAND,         // any other two-byte command (NOP, BREAK, GA, ...): `verb`
  };
  Kind kind = OPTION;
  uint8_t verb = 0;
  uint8_t option = 0;
  std::vector<uint8_t> payload;
  bool truncated = false;
};

// Splits the server's stream into data and events. Fed in any pieces: a command
// cut between two reads is completed by the next one.
class Decoder {
 public:
  void Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& data, std::vector<Event>& events);

 private:
  enum class State : uint8_t { DATA, AFTER_IAC, OPTION, SB_OPTION, SB_DATA, SB_AFTER_IAC };
  void EndSubnegotiation(std::vector<Event>& events);

  State state_ = State::DATA;
  uint8_t verb_ = 0;
  Event sub_;
};

// Data bytes as they go out: every 255 doubled.
std::vector<uint8_t> EscapeData(std::span<const uint8_t> bytes);

// The client's side of the option negotiation: what to offer on connect, how to
// answer the server, and whether the line settings have been confirmed.
class ComPortNegotiation {
 public:
  enum class State { OFFERED, SETTING, READY, REFUSED };

  // Offers binary both ways, no go-ahead, and the serial port option.
  std::vector<uint8_t> Start();
  // The answer to one event of the server (empty when none is due). A request
  // for a mode already in force, or one already refused, is not answered, and an
  // option that keeps changing is left alone after a few changes: what a server
  // can make us send is bounded whatever it sends.
  std::vector<uint8_t> Answer(const Event& event);
  State Current() const { return state_; }

  static std::vector<uint8_t> LineSettings();
  // The most one negotiation ever answers, the offer and the settings included.
  static constexpr size_t kMaxChangesPerOption = 4;
  static constexpr size_t kMaxOutput = 15 + 38 + 256 * kMaxChangesPerOption * 3;

 private:
  State state_ = State::OFFERED;
  uint8_t confirmed_ = 0;  // bit n: the reply to sub-command n has come
  // What we have said about each option, so that we answer a request only once
  // and never loop with the server over the same option.
  bool weWill_[256] = {};
  bool weDo_[256] = {};
  bool refusedDo_[256] = {};    // we said WONT to the server's DO
  bool refusedWill_[256] = {};  // we said DONT to the server's WILL
  uint8_t changes_[256] = {};   // answers given per option
  bool Spent(uint8_t option);
};

}  // namespace orna::telnet
