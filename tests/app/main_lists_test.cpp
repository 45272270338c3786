#include "app/main_lists.h"

#include <gtest/gtest.h>

#include "app/ids.h"
#include "app/project_fixtures.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::AddGroup;
using testing::ConstSegment;
using testing::LengthSegment;
using testing::ScriptedMessages;
using testing::ShellFrame;
using testing::ShellGroup;

// Compared as a whole line, so the leading spaces count.
const std::string kAdd = "            -  Add  -";

TEST(RefillFrameLists, ReceiveLinesComeFirstAndSendLinesContinueTheNumbering) {
  ProjectModel model;
  EditorSelection selection;
  FrameGroup g;
  g.frames[0] = ShellFrame("A", RECEIVE);
  g.frames[1] = ShellFrame("B", RECEIVE);
  g.frames[2] = ShellFrame("C", SEND);
  AddGroup(model, selection, g);

  FrameLists lists = RefillFrameLists(model, selection);
  EXPECT_EQ(lists.receive.lines, (std::vector<std::string>{"00 A", "01 B", kAdd}));
  EXPECT_EQ(lists.send.lines, (std::vector<std::string>{"02 C", kAdd}));
}

// Frame counts of a group, and whether each list should then end in an add line.
struct AddLineCase {
  int receive, send;
  bool receiveAdd, sendAdd;
};

class AddLineLimits : public ::testing::TestWithParam<AddLineCase> {};

TEST_P(AddLineLimits, AddLineOnlyWhereAnotherFrameFits) {
  const AddLineCase& c = GetParam();
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("g", c.receive, c.send));

  FrameLists lists = RefillFrameLists(model, selection);
  ASSERT_EQ(lists.receive.lines.size(), size_t(c.receive + (c.receiveAdd ? 1 : 0)));
  ASSERT_EQ(lists.send.lines.size(), size_t(c.send + (c.sendAdd ? 1 : 0)));
  EXPECT_EQ(!lists.receive.lines.empty() && lists.receive.lines.back() == kAdd, c.receiveAdd);
  EXPECT_EQ(!lists.send.lines.empty() && lists.send.lines.back() == kAdd, c.sendAdd);
  EXPECT_EQ(IsAddItem(model, selection, kReceiveList, c.receive), c.receiveAdd);
  EXPECT_EQ(IsAddItem(model, selection, kSendList, c.send), c.sendAdd);
  EXPECT_EQ(FrameListLineCount(model, selection, kReceiveList), int(lists.receive.lines.size()));
  EXPECT_EQ(FrameListLineCount(model, selection, kSendList), int(lists.send.lines.size()));
}

// Two limits meet here: 8 receive frames, and 16 frames in the group. With 7 and 8 there is one
// slot left and both lists offer it; with 3 and 13 the group is full, so neither does. Send frames
// have no limit of 8, as the row with 16 shows.
INSTANTIATE_TEST_SUITE_P(Limits, AddLineLimits,
                         ::testing::Values(AddLineCase{0, 0, true, true}, AddLineCase{7, 8, true, true},
                                           AddLineCase{8, 0, false, true},  // 8 receive frames, fewer than 16
                                           AddLineCase{8, 8, false, false}, AddLineCase{3, 13, false, false},
                                           AddLineCase{0, 16, false, false}));

TEST(IsAddItem, FalseForFrameLinesOtherListsAndNoGroup) {
  ProjectModel model;
  EditorSelection selection;
  EXPECT_FALSE(IsAddItem(model, selection, kReceiveList, 0));  // no group
  AddGroup(model, selection, ShellGroup("g", 1, 1));
  EXPECT_FALSE(IsAddItem(model, selection, kReceiveList, 0));
  EXPECT_TRUE(IsAddItem(model, selection, kReceiveList, 1));
  EXPECT_FALSE(IsAddItem(model, selection, 0, 1));
  EXPECT_FALSE(IsAddItem(model, selection, 3, 1));
}

TEST(RefillFrameLists, NoGroupsGiveEmptyListsLabelAndPanel) {
  ProjectModel model;
  EditorSelection selection;
  selection.selectedList = kReceiveList;
  FrameLists lists = RefillFrameLists(model, selection);
  EXPECT_TRUE(lists.receive.lines.empty());
  EXPECT_TRUE(lists.send.lines.empty());
  EXPECT_EQ(AsciiLabel(model, selection), "");
  FrameInfo info = RefreshFrameInfo(model, selection);
  EXPECT_EQ(info.caption, "Frame information");
  EXPECT_EQ(info.summary, "");
  EXPECT_EQ(info.segments, "");
}

TEST(RefillFrameLists, SelectionKeepsItsIndexAcrossGroupsWhenTheLineExists) {
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("big", 3, 2));
  AddGroup(model, selection, ShellGroup("small", 1, 0));
  selection.selectedList = kReceiveList;
  selection.selectedItem = 2;

  FrameLists lists = RefillFrameLists(model, selection);
  EXPECT_EQ(lists.receive.selected, 2);
  EXPECT_EQ(lists.send.selected, -1);

  selection.currentGroup = 1;  // lines "00 R0" and the add line: line 2 does not exist
  lists = RefillFrameLists(model, selection);
  EXPECT_EQ(lists.receive.selected, -1);
  selection.selectedItem = 1;
  EXPECT_EQ(RefillFrameLists(model, selection).receive.selected, 1);

  selection.selectedList = kSendList;
  selection.selectedItem = 0;
  lists = RefillFrameLists(model, selection);
  EXPECT_EQ(lists.receive.selected, -1);
  EXPECT_EQ(lists.send.selected, 0);
}

TEST(SelectFrameLine, SendLinesNameTheSlotAfterTheReceiveFrames) {
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("g", 2, 2));

  ASSERT_TRUE(SelectFrameLine(selection, model, kSendList, 1));
  EXPECT_EQ(selection.selectedList, kSendList);
  EXPECT_EQ(selection.selectedItem, 1);
  EXPECT_EQ(selection.currentFrameSlot, 3);

  ASSERT_TRUE(SelectFrameLine(selection, model, kReceiveList, 1));
  EXPECT_EQ(selection.currentFrameSlot, 1);

  EXPECT_FALSE(SelectFrameLine(selection, model, kSendList, -1));  // no selected line: nothing changes
  EXPECT_EQ(selection.selectedList, kReceiveList);
  EXPECT_EQ(selection.currentFrameSlot, 1);
}

TEST(RefreshFrameInfo, ShowsTheSelectedFrame) {
  ProjectModel model;
  EditorSelection selection;
  FrameGroup g;
  FrameDef r = ShellFrame("R1", RECEIVE, {ConstSegment({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})});
  SetText(r.responseFrameName, "S1");
  SetText(r.area, "%MB100");
  g.frames[0] = r;
  FrameDef s = ShellFrame("S1", SEND, {ConstSegment({'O', 'K'}, ASCII), LengthSegment(ARRAY, 0xFFFF)});
  s.immediateResponse = 1;
  SetText(s.area, "%MB10");
  g.frames[1] = s;
  AddGroup(model, selection, g);

  SelectFrameLine(selection, model, kReceiveList, 0);
  FrameInfo info = RefreshFrameInfo(model, selection);
  EXPECT_EQ(info.caption, "Frame information[00:R1]");
  EXPECT_EQ(info.summary, "Receive, 12byte ,Immediate Response:S1, Receiving Area:%MB100");
  EXPECT_EQ(info.segments, "HEX\t: 0102030405060708090A0B0C\r\n");

  SelectFrameLine(selection, model, kSendList, 0);
  info = RefreshFrameInfo(model, selection);
  EXPECT_EQ(info.caption, "Frame information[01:S1]");
  EXPECT_EQ(info.summary, "Send, FFFF, Immediate Response Sending, Sending Area:%MB10");
  EXPECT_EQ(info.segments, "ASCII\t: OK\r\nARRAY\t: FFFF\r\n");
}

TEST(RefreshFrameInfo, ControlBytesOfAFileAreShownNotActedOn) {
  ProjectModel model;
  EditorSelection selection;
  FrameGroup g;
  SetText(g.name, "G\x1b[2J");
  g.frames[0] = ShellFrame("R\x07\x9b", RECEIVE, {ConstSegment({1})});
  AddGroup(model, selection, g);
  SelectFrameLine(selection, model, kReceiveList, 0);
  EXPECT_EQ(BuildGroupList(model, selection).names, std::vector<std::string>{"G<1B>[2J"});
  EXPECT_EQ(RefillFrameLists(model, selection).receive.lines.at(0), "00 R<07><9B>");
  EXPECT_EQ(RefreshFrameInfo(model, selection).caption, "Frame information[00:R<07><9B>]");
}

TEST(RefreshFrameInfo, EmptyPanelForTheAddLineAndForLinesWithoutAFrame) {
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("three", 3, 2));
  AddGroup(model, selection, ShellGroup("one", 1, 4));

  SelectFrameLine(selection, model, kReceiveList, 3);  // the add line
  EXPECT_EQ(RefreshFrameInfo(model, selection).caption, "Frame information");
  EXPECT_EQ(RefreshFrameInfo(model, selection).summary, "");

  // Receive line 2 of the first group; in the second group that line does not
  // exist, although slot 2 holds a send frame: nothing is shown for it.
  SelectFrameLine(selection, model, kReceiveList, 2);
  selection.currentGroup = 1;
  FrameInfo info = RefreshFrameInfo(model, selection);
  EXPECT_EQ(info.caption, "Frame information");
  EXPECT_EQ(info.summary, "");

  selection.selectedList = 0;
  selection.selectedItem = 0;
  EXPECT_EQ(RefreshFrameInfo(model, selection).summary, "");
}

TEST(RefreshFrameInfo, CaptionNamesTheSlotOfTheLineShown) {
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("a", 1, 1));
  AddGroup(model, selection, ShellGroup("b", 3, 1));
  SelectFrameLine(selection, model, kSendList, 0);  // slot 1 in group a
  selection.currentGroup = 1;                // the same line is slot 3 in group b
  EXPECT_EQ(RefreshFrameInfo(model, selection).caption, "Frame information[03:S0]");
}

TEST(AsciiLabel, FollowsTheCurrentGroup) {
  ProjectModel model;
  EditorSelection selection;
  AddGroup(model, selection, ShellGroup("a", 0, 0));
  EXPECT_EQ(AsciiLabel(model, selection), "ASCII Conversion : none");
  model.groups[0].asciiConversion = 2;
  EXPECT_EQ(AsciiLabel(model, selection), "ASCII Conversion : set");
}

class DeleteSelectedFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameGroup g;
    g.frames[0] = ShellFrame("RA", RECEIVE);
    FrameDef referencing = ShellFrame("RB", RECEIVE);
    SetText(referencing.responseFrameName, "SA");
    g.frames[1] = referencing;
    FrameDef reply = ShellFrame("SA", SEND);
    reply.immediateResponse = 1;
    g.frames[2] = reply;
    g.frames[3] = ShellFrame("SB", SEND);
    AddGroup(model, selection, g);
  }
  FrameGroup& Group() { return model.groups[0]; }
  std::string NameAt(int slot) { return Group().frames[slot] ? GetText(Group().frames[slot]->name) : ""; }

  ProjectModel model;
  EditorSelection selection;
  ScriptedMessages messages;
};

TEST_F(DeleteSelectedFrameTest, OkDeletesTheFrameAndClosesTheGap) {
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kReceiveList, 0, messages, nullptr), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Delete selected group[RA]?");
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::QUESTION_OK_CANCEL);
  EXPECT_EQ(NameAt(0), "RB");
  EXPECT_EQ(NameAt(2), "SB");
  EXPECT_EQ(NameAt(3), "");
}

TEST_F(DeleteSelectedFrameTest, CancelDeletesNothing) {
  messages.answers = {BUTTON_CANCEL};
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 1, messages, nullptr), -1);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(NameAt(3), "SB");
}

TEST_F(DeleteSelectedFrameTest, NothingToDeleteShowsOnlyTheMissingSelection) {
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 2, messages, nullptr), -1);  // the add line
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 5, messages, nullptr), -1);  // past the end
  EXPECT_TRUE(messages.shown.empty());

  EXPECT_EQ(DeleteSelectedFrame(model, selection, kReceiveList, -1, messages, nullptr), -1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].textId, str::kNoSelectedFrame);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);

  ProjectModel empty;
  messages.Clear();
  EXPECT_EQ(DeleteSelectedFrame(empty, EditorSelection{}, kReceiveList, -1, messages, nullptr), -1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeleteSelectedFrameTest, ReferencedReplyAnsweredNoDeletesNothing) {
  messages.answers = {BUTTON_OK, BUTTON_OK, BUTTON_NO};
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 0, messages, nullptr), -1);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[1].textId, str::kFrameIsForImmediateResponse);
  EXPECT_EQ(messages.shown[1].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(messages.shown[2].text, "Delete all immediate response [SA]?");
  EXPECT_EQ(messages.shown[2].style, BoxStyle::QUESTION_YES_NO);
  EXPECT_EQ(NameAt(2), "SA");
  EXPECT_EQ(GetText(Group().frames[1]->responseFrameName), "SA");
}

TEST_F(DeleteSelectedFrameTest, ReferencedReplyAnsweredYesClearsTheReferences) {
  messages.answers = {BUTTON_OK, BUTTON_OK, BUTTON_YES};
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 0, messages, nullptr), 2);
  EXPECT_EQ(NameAt(2), "SB");
  EXPECT_EQ(GetText(Group().frames[1]->responseFrameName), "");
}

TEST_F(DeleteSelectedFrameTest, OnlyAnImmediateResponseFrameAsksAboutReferences) {
  Group().frames[2]->immediateResponse = 0;
  EXPECT_EQ(DeleteSelectedFrame(model, selection, kSendList, 0, messages, nullptr), 2);
  EXPECT_EQ(messages.TextIds(), std::vector<int>{0});  // the delete prompt only
}

}  // namespace
}  // namespace orna
