/*
 * Splits a Telnet stream into data bytes and events, and forms the client's side of the talk as
 * bytes to send. Received bytes go through Feed, whose state lasts between calls, and the events
 * it yields go to Answer, which returns the reply. Start comes before any Answer: it records the
 * offers that Answer then checks the server's requests against. What Start, Answer and
 * LineSettings return is already in wire form and must not pass through EscapeData, which would
 * double the IAC that begins a command.
 */
#include "link/telnet_codec.h"

#include <initializer_list>

namespace orna::telnet {

void Decoder::Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& data, std::vector<Event>& events) {
  for (uint8_t b : bytes) {
    switch (state_) {
      case State::DATA:
        if (b == IAC)
          state_ = State::AFTER_IAC;
        else
          data.push_back(b);
        break;
      case State::AFTER_IAC:
        if (b == IAC) {
          data.push_back(IAC);
          state_ = State::DATA;
        } else if (b >= WILL) {
          // IAC was dealt with above, so b is 251 to 254 here: WILL, WONT, DO or DONT.
          verb_ = b;
          state_ = State::OPTION;
        } else if (b == SB) {
          state_ = State::SB_OPTION;
        } else {
          events.push_back(Event{Event::COMMAND, b, 0, {}, false});
          state_ = State::DATA;
        }
        break;
      case State::OPTION:
        events.push_back(Event{Event::OPTION, verb_, b, {}, false});
        state_ = State::DATA;
        break;
      case State::SB_OPTION:
        sub_ = Event{Event::SUBNEGOTIATION, SB, b, {}, false};
        state_ = State::SB_DATA;
        break;
      case State::SB_DATA:
        if (b == IAC) {
          state_ = State::SB_AFTER_IAC;
        } else if (sub_.payload.size() < kMaxSubnegotiation) {
          sub_.payload.push_back(b);
        } else {
          // Only the storing stops: the state stays, so the end of an overlong sub-negotiation is
          // still found.
          sub_.truncated = true;
        }
        break;
      case State::SB_AFTER_IAC:
        if (b == IAC) {
          // A doubled 255 is one payload byte and counts once towards the limit.
          if (sub_.payload.size() < kMaxSubnegotiation)
            sub_.payload.push_back(IAC);
          else
            sub_.truncated = true;
          state_ = State::SB_DATA;
        } else {
          // IAC SE ends it; a peer that forgets the SE has started another command,
          // which is taken as if the sub-negotiation had ended properly.
          EndSubnegotiation(events);
          // Must come before the nested Feed, which starts from state_.
          state_ = State::DATA;
          if (b != SE) {
            // b is not IAC here, so the nesting goes one level deep. After IAC WILL, say, the
            // inner call leaves state OPTION and this loop's next byte supplies the option.
            const uint8_t again[2] = {IAC, b};
            Feed(again, data, events);
          }
        }
        break;
    }
  }
}

void Decoder::EndSubnegotiation(std::vector<Event>& events) {
  events.push_back(std::move(sub_));
  sub_ = Event{};
}

std::vector<uint8_t> EscapeData(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (uint8_t b : bytes) {
    out.push_back(b);
    if (b == IAC) out.push_back(IAC);
  }
  return out;
}

namespace {

void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

bool Wanted(uint8_t option) {
  return option == OPTION_BINARY || option == OPTION_SUPPRESS_GO_AHEAD || option == OPTION_COM_PORT;
}

// Bits 1 to 5, that is 62; bit 0 belongs to no sub-command and stays clear.
constexpr uint8_t kAllConfirmed =
    (1 << SET_BAUDRATE) | (1 << SET_DATASIZE) | (1 << SET_PARITY) | (1 << SET_STOPSIZE) | (1 << SET_CONTROL);

}  // namespace

std::vector<uint8_t> ComPortNegotiation::Start() {
  std::vector<uint8_t> out;
  Append(out, {IAC, WILL, OPTION_BINARY, IAC, DO, OPTION_BINARY, IAC, WILL, OPTION_SUPPRESS_GO_AHEAD, IAC, DO,
               OPTION_SUPPRESS_GO_AHEAD, IAC, WILL, OPTION_COM_PORT});
  // Marked as said, so that the server's DO to these offers is taken as agreement and gets no
  // second WILL.
  weWill_[OPTION_BINARY] = weWill_[OPTION_SUPPRESS_GO_AHEAD] = weWill_[OPTION_COM_PORT] = true;
  weDo_[OPTION_BINARY] = weDo_[OPTION_SUPPRESS_GO_AHEAD] = true;
  state_ = State::OFFERED;
  return out;
}

std::vector<uint8_t> ComPortNegotiation::LineSettings() {
  // 38400 baud (0x00009600, network order), 8 data bits, no parity (1), one stop
  // bit (1), no flow control (1). None of the bytes is 255, so none is doubled.
  std::vector<uint8_t> out;
  Append(out, {IAC, SB, OPTION_COM_PORT, SET_BAUDRATE, 0x00, 0x00, 0x96, 0x00, IAC, SE});
  Append(out, {IAC, SB, OPTION_COM_PORT, SET_DATASIZE, 8, IAC, SE});
  Append(out, {IAC, SB, OPTION_COM_PORT, SET_PARITY, 1, IAC, SE});
  Append(out, {IAC, SB, OPTION_COM_PORT, SET_STOPSIZE, 1, IAC, SE});
  Append(out, {IAC, SB, OPTION_COM_PORT, SET_CONTROL, 1, IAC, SE});
  return out;
}

std::vector<uint8_t> ComPortNegotiation::Answer(const Event& event) {
  std::vector<uint8_t> out;
  if (event.kind == Event::SUBNEGOTIATION) {
    if (event.option != OPTION_COM_PORT || event.payload.empty()) return out;
    // As an int, a code below 100 goes negative and fails the range test. Reply 101 gives 1 and
    // sets bit 1.
    int code = event.payload[0] - kServerReplyOffset;
    if (code >= SET_BAUDRATE && code <= SET_CONTROL) confirmed_ |= uint8_t(1 << code);
    if (state_ == State::SETTING && confirmed_ == kAllConfirmed) state_ = State::READY;
    return out;
  }
  if (event.kind != Event::OPTION) return out;
  const uint8_t option = event.option;
  switch (event.verb) {
    case DO:
      if (!Wanted(option)) {
        // Spent counts an answer whenever it returns false, so it is tested last, once an answer
        // is otherwise due.
        if (!refusedDo_[option] && !Spent(option)) {
          refusedDo_[option] = true;
          Append(out, {IAC, WONT, option});
        }
        break;
      }
      if (!weWill_[option] && !Spent(option)) {
        weWill_[option] = true;
        Append(out, {IAC, WILL, option});
      }
      // OFFERED is left here, so a repeated DO does not send the settings again.
      if (option == OPTION_COM_PORT && state_ == State::OFFERED) {
        state_ = State::SETTING;
        std::vector<uint8_t> settings = LineSettings();
        out.insert(out.end(), settings.begin(), settings.end());
      }
      break;
    case DONT:
      if (weWill_[option] && !Spent(option)) {
        weWill_[option] = false;
        Append(out, {IAC, WONT, option});
      }
      if (option == OPTION_COM_PORT && state_ != State::READY) state_ = State::REFUSED;
      break;
    case WILL:
      // The server's own side of the serial port option is not ours to ask for.
      if (option == OPTION_COM_PORT || !Wanted(option)) {
        if (!refusedWill_[option] && !Spent(option)) {
          refusedWill_[option] = true;
          Append(out, {IAC, DONT, option});
        }
      } else if (!weDo_[option] && !Spent(option)) {
        weDo_[option] = true;
        Append(out, {IAC, DO, option});
      }
      break;
    case WONT:
      if (weDo_[option] && !Spent(option)) {
        weDo_[option] = false;
        Append(out, {IAC, DONT, option});
      }
      break;
    default:
      break;
  }
  return out;
}

// A server that keeps switching an option on and off would have us answer each
// switch for ever; after a few the option is left as it stands.
bool ComPortNegotiation::Spent(uint8_t option) {
  // The count is shared by both directions of an option. After Start, DONT, DO, DONT, DO for one
  // offered option use up the four answers with WONT, WILL, WONT, WILL; the next DONT gets no
  // reply and weWill_ stays true.
  if (changes_[option] >= kMaxChangesPerOption) return true;
  ++changes_[option];
  return false;
}

}  // namespace orna::telnet
