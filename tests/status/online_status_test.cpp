// The state of the line and the operations log, fed as the window feeds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "status/online_status.h"

namespace orna {
namespace {

class StepTicks final : public Ticks {
 public:
  uint32_t now = 1000;
  uint32_t NowMs() override { return now; }
};

struct StatusTest : ::testing::Test {
  StepTicks ticks;
  OnlineStatus status{ticks, [] { return std::string("09:15:02"); }};
  int told = 0;
  void SetUp() override {
    status.changed = [this] { ++told; };
    status.SetPort("COM3", "/dev/ttyUSB0");
  }
  std::string Phase() const { return PhaseText(status.Status()); }
};

TEST_F(StatusTest, FollowsConnectWriteAndDisconnect) {
  EXPECT_EQ(PortText(status.Status()), "COM3 (/dev/ttyUSB0)");
  EXPECT_EQ(Phase(), "Disconnected");

  status.Started("Connect", -1);
  EXPECT_EQ(Phase(), "Connecting...");
  status.SetConnected(true, "CPU : Redundancy-B");  // reported from inside the connect
  EXPECT_EQ(Phase(), "Connecting...");
  ticks.now += 250;
  status.Finished({OperationResult::DONE, false, false, 0});
  EXPECT_EQ(Phase(), "Connected");
  EXPECT_EQ(status.Status().cpu, "CPU : Redundancy-B");

  status.Started("Write all", 3);
  EXPECT_EQ(Phase(), "Busy: Write all, Slot 3");
  ticks.now += 17043;
  status.Finished({OperationResult::DONE, false, false, 1442});
  EXPECT_EQ(Phase(), "Connected");

  status.Started("Disconnect", -1);
  status.SetConnected(false, "");
  status.Finished({OperationResult::DONE, false, false, 0});
  EXPECT_EQ(Phase(), "Disconnected");
  EXPECT_EQ(status.Status().cpu, "");

  ASSERT_EQ(status.Log().size(), 3u);
  EXPECT_EQ(LogLineText(status.Log()[0]), "09:15:02\tCOM3\t-\tConnect\tDone\t0.25 s\t0");
  EXPECT_EQ(LogLineText(status.Log()[1]), "09:15:02\tCOM3\t3\tWrite all\tDone\t17.04 s\t1442");
  EXPECT_GT(told, 6);
}

// A hang-up in the middle of a write: the line shows lost, also once the link is
// closed for it, until the user connects or disconnects.
TEST_F(StatusTest, ALostLineStaysLostUntilTheUserActs) {
  status.Started("Connect", -1);
  status.SetConnected(true, "CPU : Single");
  status.Finished({OperationResult::DONE, false, false, 0});

  status.Started("Write frames", 12);
  status.Finished({OperationResult::FAILED, false, true, 1200});
  EXPECT_EQ(Phase(), "Line lost");
  status.SetConnected(false, "");  // the link closed after the hang-up
  EXPECT_EQ(Phase(), "Line lost");
  EXPECT_EQ(status.Log().back().result, "Line lost");

  status.Started("Connect", -1);
  status.SetConnected(true, "CPU : Single");
  status.Finished({OperationResult::DONE, false, false, 0});
  EXPECT_EQ(Phase(), "Connected");

  status.SetLost();
  status.Started("Disconnect", -1);
  status.SetConnected(false, "");
  status.Finished({OperationResult::FAILED, false, true, 0});
  EXPECT_EQ(Phase(), "Disconnected");
}

TEST_F(StatusTest, ResultsOfTheLogLines) {
  struct Case {
    OperationEnd end;
    const char* result;
  };
  const Case cases[] = {
      {{OperationResult::DONE, false, false, 72}, "Done"},
      {{OperationResult::FAILED, false, false, 0}, "Failed"},
      {{OperationResult::FAILED, true, false, 60}, "Cancelled"},
      {{OperationResult::FAILED, true, true, 60}, "Line lost"},  // a lost line is said over the Cancel that followed it
  };
  for (const Case& c : cases) {
    status.Started("Read all", 0);
    status.Finished(c.end);
    EXPECT_EQ(status.Log().back().result, c.result);
    EXPECT_EQ(status.Log().back().bytes, c.end.bytes);
  }
  // A finish without a start (a second report) adds nothing.
  status.Finished({OperationResult::DONE, false, false, 0});
  EXPECT_EQ(status.Log().size(), std::size(cases));
}

TEST_F(StatusTest, TheLogKeepsItsNewestLinesUpToItsLimit) {
  for (size_t i = 0; i < OnlineStatus::kLogLimit + 5; ++i) {
    status.Started("Verify", int32_t(i % 56));
    status.Finished({OperationResult::DONE, false, false, i});
  }
  EXPECT_EQ(status.Log().size(), OnlineStatus::kLogLimit);
  EXPECT_EQ(status.Logged(), OnlineStatus::kLogLimit + 5);
  EXPECT_EQ(status.Log().front().bytes, 5u);
}

}  // namespace
}  // namespace orna
