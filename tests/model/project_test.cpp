#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_field.h"
#include "model/project.h"
#include "support/project_builders.h"

namespace orna {
namespace {

using testing::MakeFrame;

TEST(ProjectModel, DeletingGroupsTellsTheObserverOfEach) {
  struct Removed : ProjectObserver {
    std::vector<int> indexes;
    void GroupRemoved(int index) override { indexes.push_back(index); }
  } removed;
  ProjectModel m = testing::WithGroups({"a", "b", "c", "d"});
  m.observer = &removed;
  ASSERT_EQ(DeleteGroup(m, 1), 0);
  EXPECT_EQ(testing::GroupNames(m), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(DeleteGroup(m, 3), -1);
  EXPECT_EQ(DeleteGroup(m, -1), -1);
  DeleteAllGroups(m);
  EXPECT_EQ(m.GroupCount(), 0);
  EXPECT_EQ(removed.indexes, (std::vector<int>{1, 0, 0, 0}));
}

TEST(ProjectModel, DeleteFrameClosesTheGap) {
  FrameGroup g;
  for (int k = 0; k < 6; ++k) g.frames[k] = MakeFrame(std::to_string(k), k < 3 ? RECEIVE : SEND);
  DeleteFrame(g, 3);
  EXPECT_EQ(GetText(g.frames[3]->name), "4");
  EXPECT_EQ(GetText(g.frames[4]->name), "5");
  EXPECT_FALSE(g.frames[5]);
  DeleteFrame(g, 4);  // the last used slot is just emptied
  EXPECT_FALSE(g.frames[4]);
  EXPECT_EQ(GetText(g.frames[3]->name), "4");
}

TEST(ProjectModel, InsertingAReceiveFrameMovesTheSendFramesUp) {
  FrameGroup g;
  g.frames[0] = MakeFrame("R0", RECEIVE);
  g.frames[1] = MakeFrame("R1", RECEIVE);
  g.frames[2] = MakeFrame("S0", SEND);
  g.frames[3] = MakeFrame("S1", SEND);
  // Slot 2 is where the first send frame stood; the new frame takes it and both send frames move
  // up one, which keeps the two directions in separate runs.
  InsertFrame(g, 2, true, MakeFrame("R2", RECEIVE));
  EXPECT_EQ(GetText(g.frames[2]->name), "R2");
  EXPECT_EQ(GetText(g.frames[3]->name), "S0");
  EXPECT_EQ(GetText(g.frames[4]->name), "S1");
  EXPECT_EQ(CountFrames(&g, RECEIVE), 3);
  EXPECT_EQ(CountFrames(&g, SEND), 2);
}

TEST(ProjectModel, ResponseReferences) {
  FrameGroup g;
  g.frames[0] = MakeFrame("R0", RECEIVE);
  g.frames[1] = MakeFrame("R1", RECEIVE);
  g.frames[2] = MakeFrame("S0", SEND);
  SetText(g.frames[0]->responseFrameName, "S0");
  SetText(g.frames[1]->responseFrameName, "S0");
  EXPECT_TRUE(HasResponseReference(g, "S0"));
  // Names are compared with regard to case.
  EXPECT_FALSE(HasResponseReference(g, "s0"));
  RenameResponseReferences(g, "S0", "0123456789ABCDEF");
  EXPECT_EQ(GetText(g.frames[1]->responseFrameName), "0123456789ABCDEF");
  ClearResponseReferences(g, "0123456789ABCDEF");
  EXPECT_FALSE(HasResponseReference(g, "0123456789ABCDEF"));
}

TEST(ProjectModel, FrameDataLength) {
  FrameDef f;
  EXPECT_EQ(FrameDataLength(nullptr), 0);
  EXPECT_EQ(FrameDataLength(&f), 0);
  f.segments[0] = {HEX, 0, CONST, 4, {}};
  f.segments[1] = {HEX, 0, ARRAY, 0xFFFF, {}};
  f.segments[2] = {HEX, 0, SKIP, 6, {}};
  // The sum 4 + 65535 + 6 is 65545, but the result stays at 0xFFFF; in 16 bits it would have
  // wrapped to 9. Skipped segments count as well, as 4 + 2000 + 6 = 2010 shows below.
  EXPECT_EQ(FrameDataLength(&f), 0xFFFF);
  f.segments[1].length = 2000;
  EXPECT_EQ(FrameDataLength(&f), 2010);
}

TEST(ProjectModel, MailResets) {
  ProjectModel m;
  m.emailSettings.eventScanTime = 60;
  SetText(m.emailSettings.userName, "\"Ann\"");
  m.addressBook[5].kind = ADDRESS_USER;
  m.mailMessages[3].emplace();
  ResetMailData(m);
  EXPECT_EQ(m.emailSettings.readInterval, 6144);
  // A reset restores defaults but leaves the scan time alone, while ClearMailData below zeroes
  // both times and the entry numbers.
  EXPECT_EQ(m.emailSettings.eventScanTime, 60);
  EXPECT_EQ(m.emailSettings.userName[0], 0);
  EXPECT_EQ(m.addressBook[5].entryNumber, 5);
  EXPECT_EQ(m.addressBook[5].kind, ADDRESS_EMPTY);
  EXPECT_FALSE(m.mailMessages[3]);
  ClearMailData(m);
  EXPECT_EQ(m.emailSettings.readInterval, 0);
  EXPECT_EQ(m.emailSettings.eventScanTime, 0);
  EXPECT_EQ(m.addressBook[5].entryNumber, 0);
}

}  // namespace
}  // namespace orna
