// The serial port channel on a real device: a pseudo-terminal whose other side
// the test holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/link.h"
#include "link/channel_open.h"
#include "link/serial_port_channel.h"
#include "link/wake_up_check.h"
#include "link/waker.h"
#include "support/pseudo_terminal.h"
#include "support/qt_app.h"
#include "support/simulator.h"

namespace orna {
namespace {

class PtyTest : public ::testing::Test {
 protected:
  int master = -1;
  std::string device;

  void SetUp() override {
    // The serial port's notifiers want an application object, as in the programs.
    testing::TestApp<QCoreApplication>();
    master = testing::OpenPseudoTerminal(device);
    ASSERT_GE(master, 0);
  }
  void TearDown() override {
    if (master >= 0) ::close(master);
  }
  std::string ReadMaster(size_t n) {
    std::string got;
    while (got.size() < n) {
      char buf[256];
      ssize_t r = ::read(master, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, size_t(r));
    }
    return got;
  }
};

TEST_F(PtyTest, OpensRawAt38400AndMovesBytesBothWays) {
  auto channel = MakeSerialPortChannel(device);
  ASSERT_TRUE(testing::Opens(*channel));
  EXPECT_TRUE(testing::Opens(*channel));  // already open: nothing changes

  termios t{};
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {  // (as root the exclusive flag does not keep us out; the lock file does for the tool)
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B38400));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
    ::close(fd);
  }

  const uint8_t request[] = {0x02, 'y', 'C', 'F', 'F', '4', '8', 0x03};
  EXPECT_EQ(channel->Write(request, sizeof request), int(sizeof request));
  EXPECT_EQ(ReadMaster(sizeof request), std::string(request, request + sizeof request));

  // Nothing waiting: the read returns at once with nothing.
  uint8_t byte = 0;
  EXPECT_EQ(channel->Read(&byte, 1), 0);
  EXPECT_EQ(channel->WaitForBytes(20), WaitResult::TIMED_OUT);

  ASSERT_EQ(::write(master, "\x06y79\x04", 5), 5);
  EXPECT_EQ(channel->WaitForBytes(2000), WaitResult::BYTES);
  CommStatus status;
  ASSERT_EQ(channel->GetStatus(status), 1);
  EXPECT_EQ(status.inQueue, 5u);
  EXPECT_EQ(channel->Read(&byte, 1), 1);
  EXPECT_EQ(byte, 0x06);
  uint8_t rest[8] = {};
  EXPECT_EQ(channel->Read(rest, sizeof rest), 4);
  EXPECT_EQ(std::string(rest, rest + 4), "y79\x04");

  ASSERT_EQ(::write(master, "late", 4), 4);
  ASSERT_EQ(channel->WaitForBytes(2000), WaitResult::BYTES);
  channel->DiscardInput();
  EXPECT_EQ(channel->Read(&byte, 1), 0);

  // A reply that a status query took in (as the disconnect's wait does after an
  // empty read) is there for the next wait: it must not wait for more bytes.
  ASSERT_EQ(::write(master, "\x06y79\x04", 5), 5);
  // (the pseudo-terminal hands the bytes on a moment after the write)
  for (int i = 0; i < 2000 && channel->GetStatus(status) == 1 && status.inQueue < 5; ++i) ::usleep(1000);
  ASSERT_EQ(status.inQueue, 5u);
  EXPECT_EQ(channel->WaitForBytes(2000), WaitResult::BYTES);
  EXPECT_EQ(channel->Read(rest, sizeof rest), 5);
  channel->Close();
  EXPECT_EQ(channel->GetStatus(status), 0);
}

TEST_F(PtyTest, WriteThatCannotFinishIsReportedComplete) {
  auto channel = MakeSerialPortChannel(device);
  ASSERT_TRUE(testing::Opens(*channel));
  // Nobody reads the other side: the terminal's buffers fill and the write gives up.
  std::vector<uint8_t> lots(1 << 20, 'x');
  EXPECT_EQ(channel->Write(lots.data(), lots.size()), int(lots.size()));
  EXPECT_EQ(channel->Write(nullptr, 5), 0);
}

TEST_F(PtyTest, SecondOpenOfAHeldPortFails) {
  auto first = MakeSerialPortChannel(device);
  ASSERT_TRUE(testing::Opens(*first));
  auto second = MakeSerialPortChannel(device);
  const std::string secondFailure = testing::OpenFailure(*second);
  EXPECT_NE(secondFailure, "");
  first->Close();
  EXPECT_TRUE(testing::Opens(*second));
}

TEST_F(PtyTest, OpenFailureGivesTheReason) {
  auto channel = MakeSerialPortChannel("/dev/orna-no-such-port");
  const std::string reason = testing::OpenFailure(*channel);
  EXPECT_NE(reason.find("no such device"), std::string::npos) << reason;
}

TEST_F(PtyTest, HangUpIsALostLineNotAWait) {
  auto channel = MakeSerialPortChannel(device);
  ASSERT_TRUE(testing::Opens(*channel));
  ::close(master);
  master = -1;
  uint8_t byte = 0;
  EXPECT_EQ(channel->Read(&byte, 1), 0);
  EXPECT_EQ(channel->WaitForBytes(5000), WaitResult::LINE_LOST);
}

// Two names of one device are one port: whichever opens first holds it against the
// other, for root too (the test runs as root in CI).
TEST_F(PtyTest, OneDeviceIsOnePortByEveryName) {
  testing::ScratchFolder dir{"orna-port"};
  const std::string linked = dir / "plc";
  ASSERT_EQ(::symlink(device.c_str(), linked.c_str()), 0);
  const std::pair<std::string, std::string> orders[] = {{linked, device}, {device, linked}};
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(first);
    auto holder = MakeSerialPortChannel(first);
    ASSERT_TRUE(testing::Opens(*holder));
    auto other = MakeSerialPortChannel(second);
    const std::string otherFailure = testing::OpenFailure(*other);
    EXPECT_NE(otherFailure.find("held by another program"), std::string::npos) << otherFailure;
    holder->Close();
    EXPECT_TRUE(testing::Opens(*other));
  }
}

TEST_F(PtyTest, APathThatIsNotASerialDeviceSaysSo) {
  testing::ScratchFolder dir{"orna-port"};
  const std::string file = dir / "notes.txt";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
  for (const std::string& path : {file, dir / "folder"}) {
    auto channel = MakeSerialPortChannel(path);
    EXPECT_EQ(testing::OpenFailure(*channel), path + ": not a serial device");
  }
}

// A user outside the port's group is told how to get in. The test's own terminal is
// kept from everyone else; as root, `orna` runs as an ordinary user to meet that.
TEST_F(PtyTest, AUserWithoutAccessGetsTheDialoutHint) {
  ASSERT_EQ(::chmod(device.c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
  testing::ScratchFolder dir;
  // The build may sit in a folder the other user cannot enter: orna runs from a copy
  // in a folder of its own that they can.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  const std::string orna = dir / "orna";
  std::filesystem::copy_file(testing::OrnaPath(), orna);
  std::vector<std::string> argv = {orna, "remote", "read", "--port", device};
  if (::geteuid() == 0) argv.insert(argv.begin(), {"runuser", "-u", "nobody", "--", "env", "HOME=/nonexistent"});
  pid_t pid = testing::Spawn(argv, dir / "out", dir / "err");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(testing::Wait(pid), 1);
  EXPECT_NE(testing::ReadText(dir / "err")
                .find(device + ": Can't open COM port: permission denied. Serial ports belong to the 'dialout' group"),
            std::string::npos)
      << testing::ReadText(dir / "err");
}

TEST_F(PtyTest, AWakeUpFromAnotherThreadEndsTheWaitAndOnlyThatOne) {
  auto channel = MakeSerialPortChannel(device);
  Waker waker;
  channel->AttachWaker(&waker);
  ASSERT_TRUE(testing::Opens(*channel));
  testing::ExpectAWakeUpEndsOnlyTheWaitInProgress(*channel, waker, master);
}

TEST_F(PtyTest, AWaitForTheRestOfAReplyEndsAsAWaitForBytes) {
  using testing::RestThen;
  for (RestThen then : {RestThen::ALL_COME, RestThen::FEWER_COME, RestThen::CANCEL, RestThen::GO_AWAY}) {
    SCOPED_TRACE(int(then));
    if (master < 0) master = testing::OpenPseudoTerminal(device);
    ASSERT_GE(master, 0);
    auto channel = MakeSerialPortChannel(device);
    Waker waker;
    channel->AttachWaker(&waker);
    ASSERT_TRUE(testing::Opens(*channel));
    testing::ExpectAWaitForTheRestEndsAsAWaitForBytes(*channel, waker, master, then,
                                                      [&] { ::close(std::exchange(master, -1)); });
  }
}

TEST(PortChannels, LinkOpenUsesThemAndTracesOnlyWhenAsked) {
  testing::TestApp<QCoreApplication>();
  // The trace carries the module image (the e-mail password too): off by default.
  EXPECT_FALSE(LinkTraceSink(false));
  EXPECT_TRUE(LinkTraceSink(true));
  Link link;
  const LinkResult opened = link.Open(ChoosePort("/dev/orna-no-such-port", nullptr), LinkConfig{MakeSerialPortChannel, {}, {}});
  EXPECT_EQ(opened.code, LinkCode::OPEN_FAILED);
  EXPECT_NE(opened.reason.find("/dev/orna-no-such-port"), std::string::npos);
}

}  // namespace
}  // namespace orna
