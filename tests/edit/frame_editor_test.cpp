#include "edit/frame_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::LinkedFrame;
using testing::ScriptedMessages;
using Texts = std::vector<std::string>;

// Puts the text where the kind expects it: CONST rows carry it as data, other kinds as size, and
// the other field keeps its default. ascii is set for every kind, which the in-place edit test
// needs for an ARRAY.
SegmentRow Row(int kind, std::string text, bool ascii = false) {
  SegmentRow row;
  row.kind = kind;
  if (kind == CONST)
    row.data = std::move(text);
  else
    row.size = std::move(text);
  row.ascii = ascii;
  return row;
}

// Rows go to segments by position, so a default row {} leaves a gap and later rows keep their
// number. The loop is bounded by rows.size() alone: pass no more rows than the form has segments.
FrameForm Form(int direction, const char* name, std::vector<SegmentRow> rows) {
  FrameForm form;
  form.direction = direction;
  form.name = name;
  for (size_t k = 0; k < rows.size(); ++k) form.segments[k] = rows[k];
  return form;
}

// Sets the area even when immediate is false, so a test can fill a field that the dialog would
// hide.
FrameForm SendForm(const char* name, std::vector<SegmentRow> rows, bool immediate = false, const char* area = "") {
  FrameForm form = Form(kDirectionSend, name, std::move(rows));
  form.immediateResponse = immediate;
  form.area = area;
  return form;
}

FrameForm ReceiveForm(const char* name, std::vector<SegmentRow> rows, const char* response = "",
                      const char* area = "") {
  FrameForm form = Form(kDirectionReceive, name, std::move(rows));
  form.responseFrameName = response;
  form.area = area;
  return form;
}

// R0 and R1 answer with S1, which is marked for immediate response; S2 is not.
FrameGroup LinkedGroup() {
  // The tests depend on these slots: receive frames in 0 and 1, send frames in 2 and 3, and 4 as
  // the first free one. New receive frames go in at 2, ahead of the send frames, and new send
  // frames at 4.
  FrameGroup g;
  SetText(g.name, "G");
  g.frames[0] = LinkedFrame("R0", RECEIVE, 0, "S1");
  g.frames[1] = LinkedFrame("R1", RECEIVE, 0, "S1");
  g.frames[2] = LinkedFrame("S1", SEND, 1);
  g.frames[3] = LinkedFrame("S2", SEND, 0);
  return g;
}

// Gives cases about names and links a valid segment, since a form without one fails with focus
// 310.
const SegmentRow kByte = Row(CONST, "01");
// Two hex digits make a byte, so this is 32 bytes, the longest CONST data that passes; adding "00"
// makes 33 and fails.
const std::string k32Bytes(64, 'A');

// One validation run: slot is a place in LinkedGroup(), and focus is the expected return value, 0
// when the form passes. For segment k counted from 0 the focus is 310 + k for the kind, 320 + k
// for the data and 330 + k for the size, so a bad size in the second segment gives 331. The name
// is 301, the area 303 and the response frame 305.
struct ValidateCase {
  const char* what;
  int mode;
  int slot;
  FrameForm form;
  int focus;
  Texts messages;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidateCase.
void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.what; }

// GoogleTest takes only letters, digits and underscores here and wants each name once per
// instantiation. "size 2049" becomes size_2049; two descriptions that differ only in punctuation
// would collide.
std::string CaseName(const ::testing::TestParamInfo<ValidateCase>& info) {
  std::string name;
  // std::isalnum is undefined for negative values, which a plain char can have, hence the cast.
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

class ValidateFrame : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateFrame, StopsAtTheFirstFailureWithItsMessageAndFocus) {
  const ValidateCase& c = GetParam();
  // Built anew for each case, because validation can rewrite the response names stored in the
  // group.
  FrameGroup group = LinkedGroup();
  ScriptedMessages messages;
  EXPECT_EQ(ValidateFrameForm(c.form, group, c.mode, c.slot, messages), c.focus) << c.what;
  EXPECT_EQ(messages.FirstLines(), c.messages) << c.what;
  for (const auto& box : messages.shown) {
    EXPECT_EQ(box.caption, "Orna Editor");
    EXPECT_EQ(box.style, BoxStyle::ERROR_OK);
  }
}

const char kNameInvalid[] = "Editig Error : Frame Name is invalid!";
const char kSendArea[] = "Editing Error : Send area is invalid!";
const char kReceiveArea[] = "Editing Error : Receive area is invalid!";

INSTANTIATE_TEST_SUITE_P(
    Name, ValidateFrame,
    ::testing::Values(
        ValidateCase{"empty name", ADD_SEND, 4, SendForm("", {kByte}), frame_ctl::kName, {kNameInvalid}},
        ValidateCase{
            "17 characters", ADD_SEND, 4, SendForm("ABCDEFGHIJKLMNOPQ", {kByte}), frame_ctl::kName, {kNameInvalid}},
        ValidateCase{"high character", ADD_SEND, 4, SendForm("S\xE9", {kByte}), frame_ctl::kName, {kNameInvalid}},
        ValidateCase{"16 characters", ADD_SEND, 4, SendForm("ABCDEFGHIJKLMNOP", {kByte}), 0, {}},
        ValidateCase{"taken",
                     ADD_SEND,
                     4,
                     SendForm("R1", {kByte}),
                     frame_ctl::kName,
                     {"Editig Error : This Frame Name is already exist!"}},
        ValidateCase{"taken in another case", ADD_SEND, 4, SendForm("r1", {kByte}), 0, {}},
        ValidateCase{"own name while editing", EDIT_SEND, 3, SendForm("S2", {kByte}), 0, {}},
        ValidateCase{"name before area",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("", {kByte}, "", "%MW1"),
                     frame_ctl::kName,
                     {kNameInvalid}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Area, ValidateFrame,
    ::testing::Values(
        ValidateCase{"lower case", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "", "%mb10"), 0, {}},
        ValidateCase{"no number", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "", "%MB"), 0, {}},
        ValidateCase{"blank and sign", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "", "%MB -5"), 0, {}},
        ValidateCase{"blank without digit",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "", "%MB "),
                     frame_ctl::kArea,
                     {kReceiveArea}},
        ValidateCase{"sign without digit",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "", "%MB+"),
                     frame_ctl::kArea,
                     {kReceiveArea}},
        ValidateCase{
            "word area", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "", "%MW10"), frame_ctl::kArea, {kReceiveArea}},
        ValidateCase{
            "no percent", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "", "MB10"), frame_ctl::kArea, {kReceiveArea}},
        ValidateCase{"trailing letter",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "", "%MB1A"),
                     frame_ctl::kArea,
                     {kReceiveArea}},
        ValidateCase{
            "send area", ADD_SEND, 4, SendForm("N", {Row(ARRAY, "4")}, true, "MB10"), frame_ctl::kArea, {kSendArea}},
        // without "Immediate Res. Sending" the area is hidden and not checked
        ValidateCase{"hidden area", ADD_SEND, 4, SendForm("N", {kByte}, false, "junk"), 0, {}},
        ValidateCase{"area before segments",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(CONST, "G")}, "", "x"),
                     frame_ctl::kArea,
                     {kReceiveArea}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Segments, ValidateFrame,
    ::testing::Values(
        ValidateCase{"bad hex",
                     ADD_SEND,
                     4,
                     SendForm("N", {kByte, kByte, Row(CONST, "0G")}),
                     frame_ctl::kData + 2,
                     {"Editing Error : Data of Segment3 is invalid!"}},
        ValidateCase{"33 bytes",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, k32Bytes + "00")}),
                     frame_ctl::kData,
                     {"Editing Error : Data of Segment1 is invalid!"}},
        ValidateCase{"32 bytes", ADD_SEND, 4, SendForm("N", {Row(CONST, k32Bytes)}), 0, {}},
        ValidateCase{"empty ascii",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, "", true)}),
                     frame_ctl::kData,
                     {"Editing Error : Data of Segment1 is invalid!"}},
        ValidateCase{"ascii names", ADD_SEND, 4, SendForm("N", {Row(CONST, "A[CR][lf]", true)}), 0, {}},
        ValidateCase{"hex text read as ascii",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, "[0A]", true)}),
                     frame_ctl::kData,
                     {"Editing Error : Data of Segment1 is invalid!"}},
        ValidateCase{"empty size",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte, Row(SKIP, "")}),
                     frame_ctl::kSize + 1,
                     {"Editing Error : Length of Segment2 is invalid!"}},
        ValidateCase{"size 0",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(ARRAY, "0")}),
                     frame_ctl::kSize,
                     {"Editing Error : Length of Segment1 is invalid!"}},
        ValidateCase{"size 2049",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(ARRAY, "2049")}),
                     frame_ctl::kSize,
                     {"Editing Error : Length of Segment1 is invalid!"}},
        ValidateCase{"size 2048", INSERT_RECEIVE, 2, ReceiveForm("N", {Row(ARRAY, "2048")}), 0, {}},
        ValidateCase{"size with blanks", INSERT_RECEIVE, 2, ReceiveForm("N", {Row(ARRAY, "  12")}), 0, {}},
        ValidateCase{"size FFF",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(ARRAY, "FFF")}),
                     frame_ctl::kSize,
                     {"Editing Error : Length of Segment1 is invalid!"}},
        ValidateCase{"first bad segment wins",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, "x"), Row(ARRAY, "0")}),
                     frame_ctl::kData,
                     {"Editing Error : Data of Segment1 is invalid!"}},
        ValidateCase{"segment after FFFF",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte, Row(ARRAY, "FFFF"), {}, {}, Row(CONST, "zz")}),
                     frame_ctl::kKind + 4,
                     {"Editing Error : Can't add segment after the ARRAY/SKIP that size is FFFF!"}},
        ValidateCase{"ffff last adds nothing",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(CONST, k32Bytes), Row(ARRAY, "2000"), Row(SKIP, "ffff")}),
                     0,
                     {}},
        ValidateCase{"gap before a segment", INSERT_RECEIVE, 2, ReceiveForm("N", {{}, kByte}), 0, {}},
        ValidateCase{"2048 passed at segment 3",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, k32Bytes), Row(ARRAY, "2000"), Row(ARRAY, "20")}),
                     frame_ctl::kSize + 2,
                     {"Editing Error : Frame data maxium size is 2048l."}},
        ValidateCase{"1400 passed at segment 2",
                     ADD_SEND,
                     4,
                     SendForm("N", {Row(CONST, k32Bytes), Row(ARRAY, "2000"), Row(ARRAY, "20")}, true, "%MB100"),
                     frame_ctl::kSize + 1,
                     {"Editing Error : Frame data maxium size is 1400l."}},
        ValidateCase{"limit passed by CONST data",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {Row(ARRAY, "2048"), kByte}),
                     frame_ctl::kData + 1,
                     {"Editing Error : Frame data maxium size is 2048l."}},
        ValidateCase{
            "no segment", ADD_SEND, 4, SendForm("N", {}), frame_ctl::kKind, {"Editing Error : There is no segment!"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    SendFrame, ValidateFrame,
    ::testing::Values(
        ValidateCase{"skip in a send frame",
                     ADD_SEND,
                     4,
                     SendForm("N", {kByte, Row(SKIP, "2"), Row(SKIP, "3")}),
                     frame_ctl::kKind + 1,
                     {"Editing Error : Skip is invalid!"}},
        ValidateCase{"array without area",
                     ADD_SEND,
                     4,
                     SendForm("N", {kByte, Row(ARRAY, "2")}, true),
                     frame_ctl::kKind + 1,
                     {"Editing Error : You should select CONST!"}},
        ValidateCase{"area without array",
                     ADD_SEND,
                     4,
                     SendForm("N", {kByte}, true, "%MB100"),
                     frame_ctl::kKind,
                     {"Editing Error : You should select ARRAY!"}},
        ValidateCase{"area with FFFF array",
                     ADD_SEND,
                     4,
                     SendForm("N", {kByte, Row(ARRAY, "4"), Row(ARRAY, "ffff")}, true, "%MB100"),
                     frame_ctl::kSize + 2,
                     {"Editing Error : Length should not be FFFF!"}},
        ValidateCase{"area with array", ADD_SEND, 4, SendForm("N", {kByte, Row(ARRAY, "4")}, true, "%MB100"), 0, {}},
        ValidateCase{"plain send with array", ADD_SEND, 4, SendForm("N", {Row(ARRAY, "4")}), 0, {}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    ReceiveFrame, ValidateFrame,
    ::testing::Values(
        ValidateCase{"skip in a receive frame", INSERT_RECEIVE, 2, ReceiveForm("N", {Row(SKIP, "2"), kByte}), 0, {}},
        ValidateCase{"answers with S1", INSERT_RECEIVE, 2, ReceiveForm("N", {kByte}, "S1"), 0, {}},
        ValidateCase{"unknown frame",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "S9"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [S9] is not exist!"}},
        ValidateCase{"names are exact",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "s1"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [s1] is not exist!"}},
        ValidateCase{"a receive frame",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "R1"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [R1] is receivig frame!"}},
        ValidateCase{"not for immediate response",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "S2"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [S2] is not frame for immediate response sending!"}},
        ValidateCase{"edited frame names itself",
                     EDIT_RECEIVE,
                     0,
                     ReceiveForm("R0", {kByte}, "R0"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [R0] is receivig frame!"}},
        ValidateCase{"new frame names itself",
                     INSERT_RECEIVE,
                     2,
                     ReceiveForm("N", {kByte}, "N"),
                     frame_ctl::kResponse,
                     {"Editing Error : Frame [N] is not exist!"}}),
    CaseName);

TEST(ValidateFrameLinks, RenamingAReferencedSendFrameAsksAndRenamesEveryReference) {
  const std::string newName = "ABCDEFGHIJKLMNOP";
  for (int answer : {BUTTON_YES, BUTTON_NO}) {
    FrameGroup group = LinkedGroup();
    ScriptedMessages messages;
    messages.answers = {BUTTON_OK, answer};
    int focus = ValidateFrameForm(SendForm(newName.c_str(), {kByte}, true), group, EDIT_SEND, 2, messages);
    ASSERT_EQ(messages.Texts(), (Texts{"This frame is for immediate response!",
                                       "Change immediate response [S1] into [ABCDEFGHIJKLMNOP]?"}));
    EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
    EXPECT_EQ(messages.shown[1].style, BoxStyle::QUESTION_YES_NO);
    std::string expected = answer == BUTTON_YES ? newName : "S1";
    EXPECT_EQ(focus, answer == BUTTON_YES ? 0 : frame_ctl::kName);
    EXPECT_EQ(GetText(group.frames[0]->responseFrameName), expected);
    EXPECT_EQ(GetText(group.frames[1]->responseFrameName), expected);
    EXPECT_EQ(GetText(group.frames[2]->name), "S1") << "the frame itself is renamed only by the store";
  }
}

TEST(ValidateFrameLinks, UnmarkingAReferencedSendFrameAsksAndClearsEveryReference) {
  for (int answer : {BUTTON_YES, BUTTON_NO}) {
    FrameGroup group = LinkedGroup();
    ScriptedMessages messages;
    messages.answers = {BUTTON_OK, answer};
    int focus = ValidateFrameForm(SendForm("S1", {kByte}), group, EDIT_SEND, 2, messages);
    ASSERT_EQ(messages.Texts(),
              (Texts{"This frame is for immediate response!", "Delete all immediate response [S1]?"}));
    EXPECT_EQ(focus, answer == BUTTON_YES ? 0 : frame_ctl::kImmediate);
    std::string expected = answer == BUTTON_YES ? "" : "S1";
    EXPECT_EQ(GetText(group.frames[0]->responseFrameName), expected);
    EXPECT_EQ(GetText(group.frames[1]->responseFrameName), expected);
  }
}

TEST(ValidateFrameLinks, NoQuestionWithoutAReference) {
  FrameGroup group = LinkedGroup();
  ScriptedMessages messages;
  // S2 is referenced by nobody: renaming it, or marking it, asks nothing.
  EXPECT_EQ(ValidateFrameForm(SendForm("S3", {kByte}, true), group, EDIT_SEND, 3, messages), 0);
  // S1 keeps its name and its mark: nothing to change either.
  EXPECT_EQ(ValidateFrameForm(SendForm("S1", {kByte}, true), group, EDIT_SEND, 2, messages), 0);
  // A new frame has no stored links.
  EXPECT_EQ(ValidateFrameForm(SendForm("S4", {kByte}), group, ADD_SEND, 4, messages), 0);
  EXPECT_TRUE(messages.shown.empty());
}

// The new frame takes slot 3, and S0 and S1 move from 3 and 4 to 4 and 5. Links hold names, not
// slots, so the move doesn't break them. Text is converted on the way: "[CR]" becomes the single
// byte 0x0D and "FfFf" the length 0xFFFF.
TEST(StoreFrame, InsertPutsTheReceiveFrameBeforeTheSendFrames) {
  FrameGroup group;
  for (int k = 0; k < 3; ++k) group.frames[k] = LinkedFrame("R" + std::to_string(k), RECEIVE);
  group.frames[3] = LinkedFrame("S0", SEND);
  group.frames[4] = LinkedFrame("S1", SEND);
  ScriptedMessages messages;
  FrameForm form = ReceiveForm("NEW", {Row(CONST, "[CR]", true), Row(SKIP, "FfFf")}, "S0", "%MB7");
  ASSERT_EQ(StoreFrameForm(form, group, INSERT_RECEIVE, 3, messages), 0);
  ASSERT_TRUE(group.frames[3] && group.frames[4] && group.frames[5]);
  const FrameDef& f = *group.frames[3];
  EXPECT_EQ(GetText(f.name), "NEW");
  EXPECT_EQ(f.direction, RECEIVE);
  EXPECT_EQ(GetText(f.responseFrameName), "S0");
  EXPECT_EQ(GetText(f.area), "%MB7");
  EXPECT_EQ(f.segments[0].kind, CONST);
  EXPECT_EQ(f.segments[0].dataFormat, ASCII);
  EXPECT_EQ(f.segments[0].length, 1);
  EXPECT_EQ(f.segments[0].data[0], 0x0D);
  EXPECT_EQ(f.segments[1].kind, SKIP);
  EXPECT_EQ(f.segments[1].length, 0xFFFF);
  EXPECT_EQ(GetText(group.frames[4]->name), "S0");
  EXPECT_EQ(GetText(group.frames[5]->name), "S1");
  EXPECT_FALSE(group.frames[6]);
  EXPECT_TRUE(messages.shown.empty());
}

// Marker values in the stored frame tell leftovers from written fields: 0x77 all through the CONST
// data, 0x55 in the ARRAY data, and a second ARRAY in the third segment. The form has just two
// rows, so storing has to clear that third segment.
TEST(StoreFrame, EditingASendFrameInPlace) {
  FrameGroup group;
  FrameDef stored = LinkedFrame("OLD", SEND, 1);
  SetText(stored.area, "%MB9");
  std::fill(std::begin(stored.segments[0].data), std::end(stored.segments[0].data), 0x77);
  stored.segments[0].length = 32;
  stored.segments[1].kind = ARRAY;
  stored.segments[1].length = 5;
  stored.segments[1].data[0] = 0x55;
  stored.segments[2] = stored.segments[1];
  group.frames[0] = stored;

  FrameForm form = SendForm("NEW", {Row(CONST, "0102"), Row(ARRAY, "6", true)});  // unmarked now
  form.area = "%MB1";                                                             // hidden: not taken
  ScriptedMessages messages;
  ASSERT_EQ(StoreFrameForm(form, group, EDIT_SEND, 0, messages), 0);
  const FrameDef& f = *group.frames[0];
  EXPECT_EQ(GetText(f.name), "NEW");
  EXPECT_EQ(f.immediateResponse, 0);
  EXPECT_EQ(GetText(f.area), "%MB9") << "an unmarked send frame keeps its area";
  EXPECT_EQ(f.segments[0].length, 2);
  EXPECT_EQ(f.segments[0].data[1], 0x02);
  EXPECT_EQ(f.segments[0].data[2], 0) << "CONST data past the new length is zero";
  EXPECT_EQ(f.segments[1].dataFormat, ASCII) << "ARRAY takes the hidden box's state";
  EXPECT_EQ(f.segments[1].length, 6);
  EXPECT_EQ(f.segments[1].data[0], 0x55) << "ARRAY keeps its data";
  // Counts zero bytes over the whole struct, so leftovers in fields without their own check show
  // up too.
  const uint8_t* none = reinterpret_cast<const uint8_t*>(&f.segments[2]);
  EXPECT_EQ(std::count(none, none + sizeof(Segment), 0), long(sizeof(Segment))) << "a NONE segment is all zero";

  form.immediateResponse = true;
  ASSERT_EQ(StoreFrameForm(form, group, EDIT_SEND, 0, messages), 0);
  EXPECT_EQ(GetText(group.frames[0]->area), "%MB1");
}

// Storing does its own checks and needs no validation before it. A refusal leaves no half-written
// frame, even where the first row converts and only the second, "nothex", fails. Slot 3 holds S2
// and slot 4 is free, so editing at 4 and adding at 3 are the cases where mode and slot disagree.
TEST(StoreFrame, AFormThatDoesNotFitLeavesTheGroupAlone) {
  FrameForm badText = SendForm("X", {kByte, Row(CONST, "nothex")});
  FrameForm good = SendForm("X", {kByte});
  // form is a reference, so badText and good have to outlive the table.
  struct Case {
    const char* what;
    const FrameForm& form;
    int mode;
    int slot;
  } cases[] = {
      {"bad text, new frame", badText, ADD_SEND, 4}, {"bad text, edited frame", badText, EDIT_SEND, 3},
      {"editing an empty slot", good, EDIT_SEND, 4}, {"adding into a used slot", good, ADD_SEND, 3},
      {"slot past the frames", good, ADD_SEND, 16},  {"not a frame mode", good, EDIT_GROUP, 4},
  };
  for (const Case& c : cases) {
    FrameGroup group = LinkedGroup();
    ScriptedMessages messages;
    EXPECT_EQ(StoreFrameForm(c.form, group, c.mode, c.slot, messages), -1) << c.what;
    EXPECT_EQ(messages.Texts(), Texts{"Editing Error!"}) << c.what;
    EXPECT_EQ(GetText(group.frames[3]->name), "S2") << c.what;
    EXPECT_FALSE(group.frames[4]) << c.what;
  }
}

// Bytes come back as text that can be typed. In ASCII 0x0D becomes [CR] and ']' is put in brackets
// itself, giving "A[CR][]]". In HEX the length decides, not the last byte set: 0xAB with length 2
// gives "AB00". Lengths are decimal, except that 0xFFFF becomes "FFFF".
TEST(LoadFrame, FillsTheFormFromTheStoredFrame) {
  FrameDef f = LinkedFrame("R", RECEIVE, 0, "S1");
  SetText(f.area, "%MB3");
  f.segments[0].dataFormat = ASCII;
  f.segments[0].length = 3;
  f.segments[0].data[0] = 'A';
  f.segments[0].data[1] = 0x0D;
  f.segments[0].data[2] = ']';
  f.segments[2].kind = SKIP;
  f.segments[2].length = 0xFFFF;
  f.segments[3].kind = ARRAY;
  f.segments[3].length = 17;
  f.segments[4].kind = CONST;
  f.segments[4].dataFormat = HEX;
  f.segments[4].length = 2;
  f.segments[4].data[0] = 0xAB;

  FrameForm form = LoadFrameForm(EDIT_RECEIVE, &f);
  EXPECT_EQ(form.direction, kDirectionReceive);
  EXPECT_EQ(form.name, "R");
  EXPECT_EQ(form.area, "%MB3");
  EXPECT_EQ(form.responseFrameName, "S1");
  EXPECT_EQ(form.segments[0].kind, CONST);
  EXPECT_TRUE(form.segments[0].ascii);
  EXPECT_EQ(form.segments[0].data, "A[CR][]]");
  EXPECT_EQ(form.segments[1].kind, SEGMENT_NONE);
  EXPECT_EQ(form.segments[2].size, "FFFF");
  EXPECT_EQ(form.segments[3].size, "17");
  EXPECT_FALSE(form.segments[4].ascii);
  EXPECT_EQ(form.segments[4].data, "AB00");

  FrameDef s = LinkedFrame("S", SEND, 1);
  FrameForm send = LoadFrameForm(EDIT_SEND, &s);
  EXPECT_EQ(send.direction, kDirectionSend);
  EXPECT_TRUE(send.immediateResponse);

  // The direction comes from the mode alone: ADD_SEND gives a send form although f is a receive
  // frame.
  for (int mode : {ADD_RECEIVE, INSERT_RECEIVE, ADD_SEND}) {
    FrameForm fresh = LoadFrameForm(mode, &f);  // a new frame takes nothing from the slot
    EXPECT_EQ(fresh.direction, mode == ADD_SEND ? kDirectionSend : kDirectionReceive);
    EXPECT_EQ(fresh.name, "");
    EXPECT_EQ(fresh.segments[0].kind, SEGMENT_NONE);
  }
}

// Load, validate and store run in a row with nothing changed between them. 0xE9 and 0xFF are the
// delicate bytes, since a signed char holds them as negative numbers, and ']' has to survive its
// bracket form. Editing slot 0 keeps the frame's own name from counting as taken.
TEST(LoadFrame, OpeningAndConfirmingKeepsEveryByteOfAnAsciiSegment) {
  FrameGroup group;
  FrameDef f = LinkedFrame("R", RECEIVE);
  // s refers into f, so the bytes have to be set before f is copied into the group.
  Segment& s = f.segments[0];
  s.dataFormat = ASCII;
  s.length = 5;
  const uint8_t bytes[] = {'A', 0xE9, 0x0D, 0xFF, ']'};  // high bytes came in as typed characters
  std::copy(std::begin(bytes), std::end(bytes), s.data);
  group.frames[0] = f;

  FrameForm form = LoadFrameForm(EDIT_RECEIVE, &f);
  ScriptedMessages messages;
  ASSERT_EQ(ValidateFrameForm(form, group, EDIT_RECEIVE, 0, messages), 0) << form.segments[0].data;
  ASSERT_EQ(StoreFrameForm(form, group, EDIT_RECEIVE, 0, messages), 0);
  EXPECT_EQ(group.frames[0]->segments[0].length, 5);
  EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), group.frames[0]->segments[0].data));
}

TEST(FrameVisibility, FollowsDirectionMarkAndKinds) {
  FrameForm send = SendForm("S", {Row(CONST, "", true), Row(ARRAY, ""), Row(SKIP, ""), {}, Row(CONST, "")});
  FrameFormView v = FrameFormVisibility(send);
  EXPECT_EQ(v.areaLabelId, str::kSendingArea);
  EXPECT_FALSE(v.response);
  EXPECT_TRUE(v.immediate);
  EXPECT_FALSE(v.area);
  send.immediateResponse = true;
  EXPECT_TRUE(FrameFormVisibility(send).area);

  struct RowCase {
    bool data, ascii, size;
    int dataLimit;
  } rows[] = {{true, true, false, 160},
              {false, false, true, 64},
              {false, false, true, 64},
              {false, false, false, 64},
              {true, true, false, 64}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(v.rows[k].data, rows[k].data) << k;
    EXPECT_EQ(v.rows[k].ascii, rows[k].ascii) << k;
    EXPECT_EQ(v.rows[k].size, rows[k].size) << k;
    EXPECT_EQ(v.rows[k].dataLimit, rows[k].dataLimit) << k;
  }

  FrameFormView r = FrameFormVisibility(ReceiveForm("R", {}));
  EXPECT_EQ(r.areaLabelId, str::kReceivingArea);
  EXPECT_TRUE(r.response);
  EXPECT_TRUE(r.area);
  EXPECT_FALSE(r.immediate);
}

}  // namespace
}  // namespace orna
