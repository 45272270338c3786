#include "online/remote.h"

#include <gtest/gtest.h>

#include "online/online_fakes.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::DefaultComDevice;
using testing::OnlineRig;

// Overwrites the last byte with the sum of the bytes before it, modulo 256. The builders therefore
// leave a zero in that place, and the reply must not be empty.
std::vector<uint8_t> WithSum(std::vector<uint8_t> reply) {
  uint8_t s = 0;
  for (size_t i = 0; i + 1 < reply.size(); ++i) s = uint8_t(s + reply[i]);
  reply.back() = s;
  return reply;
}

std::vector<uint8_t> WriteReply(uint8_t error = 0) { return WithSum({ACK, 0x90, 0, 8, error, 0, 0, 0}); }

// The values start at byte 8, high byte first: an interval of 500 (01F4) puts 01 in byte 12 and F4
// in byte 13.
std::vector<uint8_t> ReadReply(uint16_t self, uint16_t mother, uint16_t interval, uint16_t emergency, uint16_t media) {
  std::vector<uint8_t> r(64, 0);
  r[0] = ACK;
  r[1] = 0x91;
  uint16_t v[] = {self, mother, interval, emergency, media};
  for (int i = 0; i < 5; ++i) {
    r[8 + 2 * i] = uint8_t(v[i] >> 8);
    r[9 + 2 * i] = uint8_t(v[i]);
  }
  return WithSum(r);
}

// The remote exchange opens its own channel: the rig's connection channel goes first.
void ReleaseRigChannel(OnlineRig& rig) {
  rig.link.Close();
  // Cleared after the Close, so that what is counted later belongs to the remote exchange alone.
  rig.line.openedDevices.clear();
  rig.line.closes = 0;
}

TEST(RemoteFrames, DefaultsAndReadFrameAreByteExact) {
  auto frame = BuildRemoteWriteFrame(RemoteForm{});
  std::vector<uint8_t> expected = {0x05, 0x90, 0x00, 0x3C, 0, 0, 0, 0, 0, 0xC8, 0, 2, 0, 0, 0xFF, 0xFF};
  // The frame is 60 bytes (3C): zeros up to byte 58, then the sum. 05+90+3C+C8+02+FF+FF = 399 hex,
  // of which 99 is kept.
  expected.resize(59, 0);
  expected.push_back(0x99);
  EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.end()), expected);
  auto read = BuildRemoteReadFrame();
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()),
            (std::vector<uint8_t>{0x05, 0x91, 0x00, 0x08, 0x00, 0x00, 0x00, 0x9E}));
}

TEST(RemoteFrames, FieldsGoOutAsTheirLow16Bits) {
  // 70000 goes out as 4464, but -5 goes out as 0 and not as its low 16 bits, FFFB. A leading space
  // is accepted.
  struct Case {
    const char* interval;
    uint16_t sent;
  } cases[] = {{"70000", 70000 & 0xFFFF}, {"-5", 0}, {" 65535", 65535}};
  for (const auto& c : cases) {
    RemoteForm form;
    form.interval = c.interval;
    form.emergency = -1;
    auto frame = BuildRemoteWriteFrame(form);
    EXPECT_EQ(frame[8] << 8 | frame[9], c.sent) << c.interval;
    EXPECT_EQ(frame[10] << 8 | frame[11], 0xFFFF);  // no selection
  }
}

TEST(RemoteFrames, FieldCheckNamesTheControl) {
  struct Case {
    const char *self, *mother, *interval;
    int control, text;  // control 0: every field holds
  } cases[] = {
      {"64", "0", "200", remote_ctl::kSelfStation, str::kInvalidSelfStationNo},
      {"-1", "0", "200", remote_ctl::kSelfStation, str::kInvalidSelfStationNo},
      {"1x", "0", "200", remote_ctl::kSelfStation, str::kInvalidSelfStationNo},
      {"", "63", "200", 0, 0},
      {"0", "64", "200", remote_ctl::kMotherStation, str::kInvalidMotherStationNo},
      {"0", "0", "2x", remote_ctl::kInterval, str::kInvalidTxScanTime},
      {"0", "0", "99999999", 0, 0},
      {"0", "0", "-5", 0, 0},
      {" +7", "0", "", 0, 0},
  };
  for (const auto& c : cases) {
    testing::ScriptedMessages messages;
    RemoteForm form{c.self, c.mother, c.interval, 2, 0};
    EXPECT_EQ(CheckRemoteForm(form, messages, nullptr).value_or(0), c.control) << c.self << "/" << c.mother << "/" << c.interval;
    if (c.text) {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].textId, c.text);
      EXPECT_EQ(messages.shown[0].captionId, str::kFrameEditor);
      EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
  }
}

TEST(RemoteExchange, WriteSendsTheFrameAndClosesThePort) {
  OnlineRig rig;
  ReleaseRigChannel(rig);
  Link line;
  LinkState state;
  state.config = testing::ScriptedConfig(rig.line);
  state.port = ChoosePort("COM2", nullptr);
  rig.line.Answer(WriteReply());
  EXPECT_TRUE(RemoteWrite(RemoteForm{}, state, line, rig.messages, nullptr, rig.line.ticks).Written());
  EXPECT_EQ(rig.line.openedDevices, std::vector<std::string>{DefaultComDevice(2)});
  ASSERT_EQ(rig.line.writes.size(), 1u);
  EXPECT_EQ(rig.line.writes[0].size(), 60u);
  EXPECT_EQ(rig.line.closes, 1);
  EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kRemoteParamsWritten});
  EXPECT_EQ(rig.messages.shown[0].captionId, str::kWriteRemoteParams);
}

TEST(RemoteExchange, ReadFillsTheFormAndTakesOnly64Bytes) {
  OnlineRig rig;
  ReleaseRigChannel(rig);
  Link line;
  LinkState state;
  state.config = testing::ScriptedConfig(rig.line);
  state.port = ChoosePort("COM1", nullptr);
  std::vector<uint8_t> reply = ReadReply(12, 34, 500, 0, 9);
  reply.insert(reply.end(), {1, 2, 3});  // more than 64 bytes: the rest is dropped
  rig.line.Answer(reply);
  RemoteForm form;
  EXPECT_TRUE(RemoteRead(form, state, line, rig.messages, nullptr, rig.line.ticks));
  EXPECT_EQ(form.self, "12");
  EXPECT_EQ(form.mother, "34");
  EXPECT_EQ(form.interval, "500");
  EXPECT_EQ(form.emergency, 0);
  EXPECT_EQ(form.media, -1);  // index 9 is outside the list
  EXPECT_EQ(rig.line.writes.at(0), (std::vector<uint8_t>{0x05, 0x91, 0x00, 0x08, 0, 0, 0, 0x9E}));
  EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kRemoteParamsRead});
  EXPECT_EQ(rig.line.closes, 1);
}

TEST(RemoteExchange, RefusedRepliesAreReportedAndTheFormKept) {
  std::vector<uint8_t> badSum = WriteReply();
  badSum.back() ^= 1;
  std::vector<uint8_t> notAck = WriteReply();
  notAck[0] = NAK;
  struct Case {
    const char* name;
    std::vector<uint8_t> reply;
    int text, caption;
    std::string shown;
    std::vector<int> texts;  // every box's text id
  } cases[] = {
      {"error code", WriteReply(0x12), 0, str::kResponseNak, "Error Code 0x12 Received.", {0}},
      {"bad sum", badSum, str::kBccIncorrect, str::kCommunicationError, "BCC is incorrect", {str::kBccIncorrect}},
      {"not ack", notAck, str::kUnknownResponse, str::kCommunicationError, "Unknown response", {str::kUnknownResponse}},
      // The frame went out and no whole reply came: the values may be in the module.
      {"short", {ACK, 0x90, 0, 8}, str::kTimeOut, str::kNoResponse, "Time out error", {str::kTimeOut, str::kRemoteWriteUnconfirmed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineRig rig;
    ReleaseRigChannel(rig);
    Link line;
    LinkState state;
    state.config = testing::ScriptedConfig(rig.line);
    state.port = ChoosePort("COM1", nullptr);
    rig.line.Answer(c.reply);
    EXPECT_FALSE(RemoteWrite(RemoteForm{}, state, line, rig.messages, nullptr, rig.line.ticks).Written());
    ASSERT_EQ(rig.messages.TextIds(), c.texts);
    EXPECT_EQ(rig.messages.shown[0].textId, c.text);
    EXPECT_EQ(rig.messages.shown[0].captionId, c.caption);
    EXPECT_EQ(rig.messages.shown[0].text, c.shown);
    EXPECT_EQ(rig.line.closes, 1);
  }
}

TEST(RemoteExchange, PortHeldOrUnavailable) {
  OnlineRig rig;  // the PLC connection holds the port
  LinkState connected;
  connected.config = testing::ScriptedConfig(rig.line);
  ASSERT_TRUE(connected.link.Open(ChoosePort("COM1", nullptr), connected.config));
  Link line;
  RemoteForm form;
  form.self = "5";
  EXPECT_FALSE(RemoteRead(form, connected, line, rig.messages, nullptr, rig.line.ticks));
  EXPECT_FALSE(RemoteWrite(form, connected, line, rig.messages, nullptr, rig.line.ticks).Written());
  EXPECT_EQ(rig.messages.TextIds(), (std::vector<int>{str::kCantOpenComPort, str::kCantOpenComPort}));
  EXPECT_EQ(rig.messages.shown[0].style, BoxStyle::WARNING_OK);
  EXPECT_EQ(rig.line.openedDevices.size(), 2u);  // only the rig's and the connection's
  EXPECT_EQ(rig.line.closes, 0);
  EXPECT_EQ(form.self, "5");

  connected.link.Close();
  rig.link.Close();
  rig.line.openOk = false;
  rig.messages.Clear();
  LinkState closed;
  closed.config = testing::ScriptedConfig(rig.line);
  EXPECT_FALSE(RemoteRead(form, closed, line, rig.messages, nullptr, rig.line.ticks));
  EXPECT_EQ(rig.messages.TextIds(), std::vector<int>{str::kCantOpenComPort});
  EXPECT_TRUE(rig.line.writes.empty());
}

}  // namespace
}  // namespace orna
