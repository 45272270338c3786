// The Telnet layer against byte sequences worked out from the protocol's codes.
#include "link/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orna::telnet {
namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
  Bytes data;
  std::vector<Event> events;
};

Decoded Decode(const std::vector<Bytes>& pieces) {
  Decoder decoder;
  Decoded out;
  for (const Bytes& piece : pieces) decoder.Feed(piece, out.data, out.events);
  return out;
}

TEST(TelnetDecoder, SplitsDataFromCommandsWhereverTheReadsCut) {
  // "A", IAC IAC (a data 255), IAC DO BINARY, "B", IAC NOP,
  // IAC SB COM-PORT 101 00 00 96 00 IAC SE (the server confirms 38400), "C".
  const Bytes stream = {'A', 255, 255, 255, 253, 0, 'B', 255, 241, 255, 250, 44, 101, 0, 0, 0x96, 0, 255, 240, 'C'};
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    Decoded d = Decode({Bytes(stream.begin(), stream.begin() + cut), Bytes(stream.begin() + cut, stream.end())});
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_EQ(d.data, (Bytes{'A', 255, 'B', 'C'}));
    ASSERT_EQ(d.events.size(), 3u);
    EXPECT_EQ(d.events[0].kind, Event::OPTION);
    EXPECT_EQ(d.events[0].verb, DO);
    EXPECT_EQ(d.events[0].option, OPTION_BINARY);
    EXPECT_EQ(d.events[1].kind, Event::COMMAND);
    EXPECT_EQ(d.events[1].verb, NOP);
    EXPECT_EQ(d.events[2].kind, Event::SUBNEGOTIATION);
    EXPECT_EQ(d.events[2].option, OPTION_COM_PORT);
    EXPECT_EQ(d.events[2].payload, (Bytes{101, 0, 0, 0x96, 0}));
  }
}

TEST(TelnetDecoder, UnescapesInsideSubnegotiationAndBoundsItsLength) {
  Decoded d = Decode({{255, 250, 44, 106, 255, 255, 1, 255, 240}});
  ASSERT_EQ(d.events.size(), 1u);
  EXPECT_EQ(d.events[0].payload, (Bytes{106, 255, 1}));
  EXPECT_FALSE(d.events[0].truncated);

  Bytes longOne = {255, 250, 44};
  longOne.insert(longOne.end(), kMaxSubnegotiation + 10, 7);
  longOne.insert(longOne.end(), {255, 240, 'x'});
  d = Decode({longOne});
  ASSERT_EQ(d.events.size(), 1u);
  EXPECT_EQ(d.events[0].payload.size(), kMaxSubnegotiation);
  EXPECT_TRUE(d.events[0].truncated);
  EXPECT_EQ(d.data, Bytes{'x'});
}

TEST(TelnetDecoder, ASubnegotiationWithoutItsEndGivesWayToTheNextCommand) {
  // IAC SB 44 7 then IAC WILL 3: the option request still counts.
  Decoded d = Decode({{255, 250, 44, 7, 255, 251, 3, 'z'}});
  ASSERT_EQ(d.events.size(), 2u);
  EXPECT_EQ(d.events[0].kind, Event::SUBNEGOTIATION);
  EXPECT_EQ(d.events[0].payload, Bytes{7});
  EXPECT_EQ(d.events[1].verb, WILL);
  EXPECT_EQ(d.events[1].option, OPTION_SUPPRESS_GO_AHEAD);
  EXPECT_EQ(d.data, Bytes{'z'});
}

TEST(TelnetEscape, DoublesEveryIacAndNothingElse) {
  EXPECT_EQ(EscapeData(Bytes{0x02, 255, 0x00, 255, 255, 0x0D}),
            (Bytes{0x02, 255, 255, 0x00, 255, 255, 255, 255, 0x0D}));
  EXPECT_EQ(EscapeData(Bytes{}), Bytes{});
}

Event Option(uint8_t verb, uint8_t option) { return Event{Event::OPTION, verb, option, {}, false}; }
Event Confirm(uint8_t subCommand) { return Event{Event::SUBNEGOTIATION, SB, OPTION_COM_PORT, {subCommand}, false}; }

TEST(ComPortNegotiation, OffersTheOptionsThenSetsTheLineOnceTheServerAgrees) {
  ComPortNegotiation n;
  EXPECT_EQ(n.Start(), (Bytes{255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3, 255, 251, 44}));
  EXPECT_EQ(n.Current(), ComPortNegotiation::State::OFFERED);

  // Agreement to what we offered needs no answer; the server's own offers are taken once.
  EXPECT_EQ(n.Answer(Option(DO, OPTION_BINARY)), Bytes{});
  EXPECT_EQ(n.Answer(Option(WILL, OPTION_BINARY)), Bytes{});
  // An option we do not know is refused, as is the server's side of the port option.
  EXPECT_EQ(n.Answer(Option(DO, 24)), (Bytes{255, 252, 24}));
  EXPECT_EQ(n.Answer(Option(WILL, 1)), (Bytes{255, 254, 1}));
  EXPECT_EQ(n.Answer(Option(WILL, OPTION_COM_PORT)), (Bytes{255, 254, 44}));

  const Bytes settings = {255, 250, 44, 1, 0, 0,   0x96, 0, 255, 240,  // 38400 baud
                          255, 250, 44, 2, 8, 255, 240,                // 8 data bits
                          255, 250, 44, 3, 1, 255, 240,                // no parity
                          255, 250, 44, 4, 1, 255, 240,                // one stop bit
                          255, 250, 44, 5, 1, 255, 240};               // no flow control
  EXPECT_EQ(n.Answer(Option(DO, OPTION_COM_PORT)), settings);
  EXPECT_EQ(ComPortNegotiation::LineSettings(), settings);
  EXPECT_EQ(n.Current(), ComPortNegotiation::State::SETTING);
  // Asked again, the settings do not go out twice.
  EXPECT_EQ(n.Answer(Option(DO, OPTION_COM_PORT)), Bytes{});

  for (uint8_t reply : {101, 102, 103, 104}) {
    n.Answer(Confirm(reply));
    EXPECT_EQ(n.Current(), ComPortNegotiation::State::SETTING);
  }
  n.Answer(Confirm(105));
  EXPECT_EQ(n.Current(), ComPortNegotiation::State::READY);
}

TEST(ComPortNegotiation, AServerWithoutThePortOptionRefusesIt) {
  ComPortNegotiation n;
  n.Start();
  EXPECT_EQ(n.Answer(Option(DONT, OPTION_COM_PORT)), (Bytes{255, 252, 44}));
  EXPECT_EQ(n.Current(), ComPortNegotiation::State::REFUSED);
  // The WONT goes out once only: a second DONT is not answered, so no loop starts.
  EXPECT_EQ(n.Answer(Option(DONT, OPTION_COM_PORT)), Bytes{});
  // Withdrawn agreement to binary is acknowledged once.
  EXPECT_EQ(n.Answer(Option(WONT, OPTION_BINARY)), (Bytes{255, 254, 0}));
  EXPECT_EQ(n.Answer(Option(WONT, OPTION_BINARY)), Bytes{});
}

// A server that repeats its requests gets one answer to each mode change and
// none to a mode already in force or already refused; one that keeps switching
// an option gets a few answers and then none, so nothing it sends loops us.
TEST(ComPortNegotiation, RepeatedRequestsAreAnsweredOnceAndTogglingEndsSoon) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    Bytes answers;
  };
  const std::vector<Case> cases = {
      {"refused DO", {Option(DO, 24), Option(DO, 24), Option(DO, 24)}, {255, 252, 24}},
      {"refused WILL", {Option(WILL, 1), Option(WILL, 1)}, {255, 254, 1}},
      {"server's port option", {Option(WILL, OPTION_COM_PORT), Option(WILL, OPTION_COM_PORT)}, {255, 254, 44}},
      {"mode in force", {Option(DO, OPTION_BINARY), Option(DO, OPTION_BINARY), Option(WILL, 3), Option(WILL, 3)}, {}},
      {"toggling",
       {Option(DONT, 0), Option(DO, 0), Option(DONT, 0), Option(DO, 0), Option(DONT, 0), Option(DO, 0),
        Option(DONT, 0)},
       {255, 252, 0, 255, 251, 0, 255, 252, 0, 255, 251, 0}},
  };
  for (const Case& c : cases) {
    ComPortNegotiation n;
    n.Start();
    Bytes got;
    for (const Event& e : c.events) {
      Bytes a = n.Answer(e);
      got.insert(got.end(), a.begin(), a.end());
    }
    EXPECT_EQ(got, c.answers) << c.what;
  }
}

}  // namespace
}  // namespace orna::telnet
