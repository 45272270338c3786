#include "online/connect.h"

#include <gtest/gtest.h>

#include "link/link_fakes.h"
#include "support/memory_profile.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::Bytes;
using testing::DefaultComDevice;
using testing::kAckY;
using testing::ScriptedConfig;
using testing::ScriptedLine;
using testing::ScriptedMessages;

struct RecordingMenu : LinkMenu {
  std::vector<std::pair<bool, std::string>> calls;
  void SetConnected(bool on, std::string_view label) override { calls.emplace_back(on, std::string(label)); }
};

struct ScriptedChooser : CpuChooser {
  bool accept = true;
  int16_t choice = 2;
  std::vector<int16_t> openedWith;
  bool ChooseCpu(int16_t& mode) override {
    openedWith.push_back(mode);
    if (accept) mode = choice;
    return accept;
  }
};

class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() {
    state.config = ScriptedConfig(line);
    state.port = ChoosePort("COM1", nullptr);
  }

  ScriptedLine line;
  ScriptedMessages messages;
  LinkState state;
  LinkContext link = LinkOf(state, messages, nullptr, line.ticks);
  RecordingMenu menu;
  ScriptedChooser chooser;
};

TEST_F(ConnectionTest, SingleCpuSendsOnlyTheConnectRequest) {
  line.Answer(kAckY);
  EXPECT_TRUE(Connect(state, link, chooser, menu));
  EXPECT_EQ(line.openedDevices, std::vector<std::string>{DefaultComDevice(1)});
  ASSERT_EQ(line.writes.size(), 1u);
  EXPECT_EQ(line.writes[0], (std::vector<uint8_t>{0x02, 'y', 'C', 'F', 'F', '4', '8', 0x03}));
  EXPECT_TRUE(chooser.openedWith.empty());
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kConnectionCompleted});
  EXPECT_EQ(messages.shown[0].captionId, str::kConnect);
  ASSERT_EQ(menu.calls.size(), 1u);
  EXPECT_EQ(menu.calls[0], std::make_pair(true, std::string("CPU : Single")));
  EXPECT_TRUE(state.link.IsOpen());
}

// The rest of a reply to a program that went away mid-transfer is still coming as
// the port is opened: it is drained before the connect request goes out, however it
// is cut, and the connect's own reply is the one taken.
TEST_F(ConnectionTest, WhatArrivesBeforeTheConnectIsDrainedUntilTheLineIsQuiet) {
  for (uint32_t delay : {0u, 30u}) {
    SCOPED_TRACE(delay);
    const std::string rest = "0B3C0000000000" + Bytes({'4', '6', EOT});
    line.inFlight.assign(rest.begin(), rest.end());
    line.inFlightDelay = delay;
    line.writes.clear();
    line.ticks.now = 0;
    messages.Clear();
    line.Answer(kAckY);
    ASSERT_TRUE(Connect(state, link, chooser, menu)) << messages.Texts().front();
    ASSERT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(line.Frame(0), "yCFF48");
    EXPECT_TRUE(line.inFlight.empty());
    // Only the quiet time after the last byte is waited for.
    EXPECT_EQ(line.ticks.now, delay + uint32_t(kQuietBeforeConnectMs));
    state.link.Close();
  }
}

TEST_F(ConnectionTest, RedundantPlcSelectsTheChosenCpuFirst) {
  state.cpuMode = 1;
  state.port = ChoosePort("COM3", nullptr);
  struct Case {
    int16_t choice;
    const char* select;
    const char* label;
  } cases[] = {{2, "v1A7", "CPU : Redundancy-B"}, {1, "v0A6", "CPU : Redundancy-A"}};
  for (const auto& c : cases) {
    line.writes.clear();
    menu.calls.clear();
    chooser.choice = c.choice;
    line.Answer(Bytes({ACK, 'v', '7', '6', EOT}));
    line.Answer(kAckY);
    ASSERT_TRUE(Connect(state, link, chooser, menu));
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.Frame(0), c.select);
    EXPECT_EQ(line.Frame(1), "yCFF48");
    EXPECT_EQ(menu.calls.back().second, c.label);
    EXPECT_EQ(state.cpuMode, c.choice);
    line.Answer(kAckY);
    EXPECT_TRUE(Disconnect(state, link, menu));
  }
  // The chooser opened first with CPU-A (mode 1), then with the last choice.
  EXPECT_EQ(chooser.openedWith, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(line.openedDevices.front(), DefaultComDevice(3));
}

TEST_F(ConnectionTest, FailuresCloseThePortAndKeepTheMenuDisconnected) {
  struct Case {
    const char* name;
    int16_t cpuMode;
    bool chooserAccepts;
    std::vector<std::string> replies;
    std::vector<int> texts;
    size_t requests;
  } cases[] = {
      {"chooser cancelled", 1, false, {}, {}, 0},
      {"select refused", 1, true, {Bytes({NAK, '0', '2', 'x', 'x', EOT})}, {str::kErrorMessage02}, 1},
      {"select echo upper case", 1, true, {Bytes({ACK, 'V', '5', '6', EOT})}, {str::kUnknownReply}, 1},
      {"connect refused", 0, true, {Bytes({NAK, '0', '1', 'x', 'x', EOT})}, {str::kErrorMessage01}, 1},
      {"connect unanswered", 0, true, {}, {str::kTimeOut}, 1},
      {"connect bad bcc", 0, true, {Bytes({ACK, 'y', '7', '8', EOT})}, {str::kBccNotCoincident}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.writes.clear();
    line.replies.clear();
    line.closes = 0;
    messages.Clear();
    menu.calls.clear();
    state.cpuMode = c.cpuMode;
    chooser.accept = c.chooserAccepts;
    for (const auto& r : c.replies) line.Answer(r);
    if (c.replies.empty()) line.Silence();
    EXPECT_FALSE(Connect(state, link, chooser, menu));
    EXPECT_FALSE(state.link.IsOpen());
    EXPECT_EQ(line.closes, 1);
    EXPECT_EQ(line.writes.size(), c.requests);
    EXPECT_EQ(messages.TextIds(), c.texts);
    EXPECT_TRUE(menu.calls.empty());
  }
}

TEST_F(ConnectionTest, PortThatCannotBeOpenedSaysWhyAndSendsNothing) {
  line.openOk = false;
  line.openError = "/dev/ttyS0: permission denied, join the 'dialout' group";
  EXPECT_FALSE(Connect(state, link, chooser, menu));
  ASSERT_EQ(messages.shown.size(), 1u);
  const auto& box = messages.shown[0];
  EXPECT_EQ(box.textId, str::kCantOpenPort);
  EXPECT_EQ(box.captionId, str::kCommunicationError);
  EXPECT_EQ(box.style, BoxStyle::WARNING_OK);
  EXPECT_EQ(box.text, "Can't open port\n\n" + line.openError);
  EXPECT_TRUE(line.writes.empty());
  EXPECT_FALSE(state.link.IsOpen());
}

// A choice that opens no device opens none at the connect either: no default
// device in its place, and the box says why.
TEST_F(ConnectionTest, AChoiceWithoutADeviceOpensNothingAndSaysWhy) {
  testing::MemoryProfile unreadable;
  unreadable.unreadable = "/home/u/.config/orna-editor/Orna32.ini: Permission denied";
  struct Case {
    const char* name;
    PortChoice port;
    std::string why;
  } cases[] = {
      {"nothing chosen", PortChoice{}, "\"\" names no serial port"},
      {"past the list", ChoosePort("COM9", nullptr), "\"COM9\" names no serial port"},
      {"not a port name", ChoosePort("LPT1", nullptr), "\"LPT1\" names no serial port"},
      {"settings file unreadable", ChoosePort("COM2", &unreadable),
       "The settings file cannot be read (" + unreadable.unreadable +
           "): COM1 to COM8 are bound to no device until it can."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    state.port = c.port;
    EXPECT_FALSE(Connect(state, link, chooser, menu));
    EXPECT_TRUE(line.openedDevices.empty());
    ASSERT_EQ(messages.TextIds(), std::vector<int>{str::kCantOpenPort});
    EXPECT_EQ(messages.shown[0].text, "Can't open port\n\n" + c.why);
  }
}

TEST_F(ConnectionTest, DisconnectClosesWhateverThePlcSays) {
  struct Case {
    const char* name;
    std::string reply;
    int result;
    std::vector<int> texts;
  } cases[] = {
      {"confirmed", kAckY, 0, {str::kDisconnectionCompleted}},
      {"unanswered", "", -1, {str::kTimeOut, str::kDisconnectionNotCompleted}},
      {"refused", Bytes({NAK, '0', '3', 'x', 'x', EOT}), -1, {str::kErrorMessage03, str::kDisconnectionNotCompleted}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.replies.clear();
    line.writes.clear();
    messages.Clear();
    menu.calls.clear();
    line.Answer(kAckY);
    ASSERT_TRUE(Connect(state, link, chooser, menu));
    messages.Clear();
    if (c.reply.empty())
      line.Silence();
    else
      line.Answer(c.reply);
    int closes = line.closes;
    EXPECT_EQ(Disconnect(state, link, menu).Succeeded(), c.result == 0);
    EXPECT_EQ(line.Frame(1), "yDFF49");
    EXPECT_EQ(messages.TextIds(), c.texts);
    EXPECT_EQ(messages.shown.back().captionId, c.result == 0 ? str::kDisconnectSuccess : str::kDisconnectFail);
    EXPECT_EQ(messages.shown.back().style, c.result == 0 ? BoxStyle::INFORMATION_OK : BoxStyle::WARNING_OK);
    EXPECT_EQ(line.closes, closes + 1);
    EXPECT_FALSE(state.link.IsOpen());
    EXPECT_EQ(menu.calls.back(), std::make_pair(false, std::string()));
  }
}

}  // namespace
}  // namespace orna
