#include <gtest/gtest.h>

#include <cstring>

#include "model/image.h"
#include "support/model_fixtures.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::ConstSegment;
using testing::FullProject;
using testing::Get16;
using testing::Get32;
using testing::LengthSegment;
using testing::MakeFrame;
using testing::MakeGroup;
using testing::OneSendFrameProject;

// Reads up to the first NUL, so it relies on the block having a zero byte after its opening text.
std::string Magic(const std::vector<uint8_t>& block) { return reinterpret_cast<const char*>(block.data()); }

TEST(BuildFrameBlock, OrnaWorkedExampleForAFile) {
  ProjectModel m = OneSendFrameProject(ORNA);
  std::vector<uint8_t> b = BuildFrameBlock(m);
  ASSERT_EQ(b.size(), 364u);
  EXPECT_EQ(Magic(b), "KVTR ORNA FRAME");
  EXPECT_EQ(b[20], 2);
  EXPECT_EQ(b[21], 0);
  EXPECT_EQ(LoadLe16(&b[22]), 2);  // frameArea
  EXPECT_EQ(LoadLe16(&b[30]), 0xFFFF);
  EXPECT_EQ(LoadLe16(&b[34]), 364);
  EXPECT_EQ(LoadLe16(&b[36]), 1);
  EXPECT_EQ(LoadLe16(&b[38]), 0);
  EXPECT_EQ(LoadLe32(&b[40]), 260u);  // group 0
  EXPECT_EQ(LoadLe32(&b[44]), 0u);
  EXPECT_EQ(LoadLe32(&b[260 + 24]), 160u);  // the group's frameOffsets[0]
  EXPECT_EQ(LoadLe16(&b[260 + 20]), 1);     // frameCount
  EXPECT_EQ(LoadLe32(&b[160 + 68]), 120u);  // the frame's segmentOffsets[0]
  EXPECT_EQ(LoadLe32(&b[160 + 72]), 0u);
  EXPECT_EQ(LoadLe16(&b[160 + 4]), 1);   // segmentCount
  EXPECT_EQ(LoadLe16(&b[160 + 42]), 2);  // totalLength
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[160 + 6])), "S");
  EXPECT_EQ(LoadLe16(&b[120 + 4]), CONST);
  EXPECT_EQ(LoadLe16(&b[120 + 6]), 2);
  EXPECT_EQ(b[120 + 8], 0x01);
  EXPECT_EQ(b[120 + 9], 0x02);
  uint8_t sum = 0;
  for (size_t i = 34; i < b.size(); ++i) sum = uint8_t(sum + b[i]);
  EXPECT_EQ(LoadLe16(&b[32]), sum);
  // The project is only read: its records keep no positions of a block.
  EXPECT_EQ(m.groups[0].frameOffsets[0], 0u);
  EXPECT_EQ(m.groups[0].frames[0]->segmentOffsets[0], 0u);
  EXPECT_EQ(m.groups[0].frameCount, 0);
}

// One target and the address its positions are expected to start from. For ORNA the base depends
// on frameArea; both VORNA cases share one base.
struct BaseCase {
  ModuleKind kind;
  int16_t frameArea;
  uint32_t base;
};

class PositionBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(PositionBase, ModuleTargetsAddTheirBase) {
  const BaseCase& c = GetParam();
  ProjectModel m = OneSendFrameProject(c.kind);
  m.frameArea = c.frameArea;
  std::vector<uint8_t> b = BuildFrameBlock(m, ImageTarget::MODULE);
  size_t body = c.kind == VORNA ? 1148 : 120;
  EXPECT_EQ(Get16(b, 22, c.kind), uint16_t(c.frameArea));
  EXPECT_EQ(Get32(b, 40, c.kind), c.base + body + 140);
  EXPECT_EQ(Get32(b, body + 140 + 24, c.kind), c.base + body + 40);
  EXPECT_EQ(Get32(b, body + 40 + 68, c.kind), c.base + body);
  if (c.kind == VORNA) {
    EXPECT_EQ(Get32(b, 120, c.kind), c.base + body + 244);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, PositionBase,
                         ::testing::Values(BaseCase{ORNA, 2, 0x80000000}, BaseCase{ORNA, 1, 0x90000000},
                                           BaseCase{VORNA, 2, 0x00090000}, BaseCase{VORNA, 1, 0x00090000}));

// The total is 1148 of header and 276 of e-mail settings (together 1424), then one group, one
// frame and one segment, 1668 in all. The group count sits at 38 here, while ORNA keeps it at 36.
TEST(BuildFrameBlock, VornaLayoutIsBigEndianAfterTheTables) {
  ProjectModel m = OneSendFrameProject(VORNA);
  std::vector<uint8_t> b = BuildFrameBlock(m);
  ASSERT_EQ(b.size(), 1424u + 104 + 100 + 40);
  EXPECT_EQ(Magic(b), "KVTR ORNA FRAME 32");
  EXPECT_EQ(LoadBe16(&b[34]), b.size());
  EXPECT_EQ(LoadBe16(&b[22]), 2);
  EXPECT_EQ(LoadBe16(&b[36]), 0);
  EXPECT_EQ(LoadBe16(&b[38]), 1);
  EXPECT_EQ(LoadBe32(&b[40]), 1148u + 140);
  EXPECT_EQ(LoadBe32(&b[1148 + 140 + 24]), 1148u + 40);
  EXPECT_EQ(LoadBe32(&b[1148 + 40 + 68]), 1148u);
  EXPECT_EQ(LoadBe16(&b[1148 + 4]), CONST);  // segment words swapped, data bytes not
  EXPECT_EQ(LoadBe16(&b[1148 + 6]), 2);
  EXPECT_EQ(b[1148 + 8], 0x01);
  EXPECT_EQ(LoadBe32(&b[120]), 1148u + 140 + 104);
  // These 256 positions belong to address entries (from 124) and mail messages (from 636). An
  // absent one must be zero, which reads the same in either byte order.
  for (size_t off = 124; off < 1148; off += 4) ASSERT_EQ(LoadLe32(&b[off]), 0u) << off;
}

// VORNA writes its e-mail settings even for an empty project, so 276 bytes follow the 1148-byte
// header and offset 120 still leads to them.
TEST(BuildFrameBlock, EmptyProjectsHoldOnlyTheHeader) {
  ProjectModel orna, vorna;
  vorna.moduleKind = VORNA;
  std::vector<uint8_t> o = BuildFrameBlock(orna), v = BuildFrameBlock(vorna);
  EXPECT_EQ(o.size(), 120u);
  EXPECT_EQ(LoadLe16(&o[36]), 0);
  EXPECT_EQ(v.size(), 1424u);
  EXPECT_EQ(LoadBe16(&v[38]), 0);
  EXPECT_EQ(LoadBe32(&v[120]), 1148u);
}

TEST(BuildFrameBlock, VornaSizeCountsEntriesAndMessages) {
  ProjectModel m = FullProject(VORNA);
  uint32_t frames = 0, segments = 0;
  for (auto& g : m.groups)
    for (auto& f : g.frames)
      if (f) {
        ++frames;
        // Empty slots take no room in the block, so they add 0 here.
        for (auto& s : f->segments) segments += s.kind != SEGMENT_NONE;
      }
  // After the groups, frames and segments come three address entries of 140 bytes, a message with
  // three 88-byte items behind its 84-byte head, and a message with no items.
  uint32_t expected = 1424 + 104 * 3 + 100 * frames + 40 * segments + 140 * 3 + (84 + 3 * 88) + 84;
  EXPECT_EQ(ImageSize(m), expected);
  EXPECT_EQ(BuildFrameBlock(m).size(), expected);
}

TEST(ConvertFrameBlockOrder, ModuleOrderAndBackIsTheSameBlock) {
  ProjectModel m = FullProject(VORNA);
  // positions with the module base must lead as well
  std::vector<uint8_t> module = BuildFrameBlock(m, ImageTarget::MODULE);
  std::vector<uint8_t> b = module;
  ASSERT_TRUE(ConvertFrameBlockOrder(b, ByteOrder::TO_HOST));
  EXPECT_EQ(LoadLe16(&b[34]), module.size());
  EXPECT_EQ(LoadLe16(&b[38]), 3);
  EXPECT_NE(b, module);
  ASSERT_TRUE(ConvertFrameBlockOrder(b, ByteOrder::TO_MODULE));
  EXPECT_EQ(b, module);
}

TEST(ConvertFrameBlockOrder, RefusesPositionsThatLeadOutside) {
  ProjectModel m = OneSendFrameProject(VORNA);
  std::vector<uint8_t> b = BuildFrameBlock(m);
  // The position itself is inside the block: 1668 - 50 = 1618. Only the end of the 104-byte group,
  // at 1722, lies outside, so checking the start alone would not catch it. The second block is
  // shorter than the VORNA header.
  StoreBe32(&b[40], uint32_t(b.size() - 50));  // the group record would run past the end
  EXPECT_FALSE(ConvertFrameBlockOrder(b, ByteOrder::TO_HOST));
  std::vector<uint8_t> shortBlock(1000, 0);
  EXPECT_FALSE(ConvertFrameBlockOrder(shortBlock, ByteOrder::TO_HOST));
}

// The position of the record of slot k of the first group, in a block built for a file.
uint32_t FrameOffset(const std::vector<uint8_t>& b, int k) { return LoadLe32(&b[LoadLe32(&b[40]) + 24 + 4 * k]); }

TEST(BuildFrameBlock, WrittenResponseOffsetPointsAtTheNamedSendFrame) {
  ProjectModel m;
  m.groups.push_back(MakeGroup("G", 1,
                               {MakeFrame("R", RECEIVE, {ConstSegment({1})}), MakeFrame("X", SEND, {ConstSegment({2})}),
                                MakeFrame("S", SEND, {ConstSegment({3})})}));
  SetText(m.groups[0].frames[0]->responseFrameName, "S");
  m.groups[0].frames[2]->immediateResponse = 1;
  m.groups[0].frames[1]->responseFrameOffset = 77;  // no name: the model's value is written
  std::vector<uint8_t> b = BuildFrameBlock(m);
  uint32_t r = FrameOffset(b, 0), x = FrameOffset(b, 1), s = FrameOffset(b, 2);
  EXPECT_EQ(LoadLe32(&b[r + 64]), s);
  EXPECT_EQ(LoadLe32(&b[x + 64]), 77u);
  EXPECT_EQ(m.groups[0].frames[0]->responseFrameOffset, 0u);
}

TEST(BuildFrameBlock, DeletedFrameLeavesZeroOffsets) {
  ProjectModel m;
  m.groups.push_back(
      MakeGroup("G", 1, {MakeFrame("A", SEND, {ConstSegment({1})}), MakeFrame("B", SEND, {ConstSegment({2})})}));
  ASSERT_NE(FrameOffset(BuildFrameBlock(m), 1), 0u);
  DeleteFrame(m.groups[0], 0);
  std::vector<uint8_t> b = BuildFrameBlock(m);
  EXPECT_EQ(FrameOffset(b, 1), 0u);
  size_t group = LoadLe32(&b[40]);
  for (int k = 1; k < kFrameSlots; ++k) EXPECT_EQ(LoadLe32(&b[group + 24 + 4 * k]), 0u);
}

TEST(LaidOutGroup, FillsTheDerivedFieldsOfFrames) {
  ProjectModel m;
  m.groups.push_back(MakeGroup(
      "G", 1,
      {MakeFrame("A", RECEIVE, {LengthSegment(ARRAY, 4), Segment{}, ConstSegment({1, 2}), LengthSegment(SKIP, 6)}),
       MakeFrame("B", RECEIVE, {LengthSegment(ARRAY, 4), LengthSegment(SKIP, 0xFFFF), LengthSegment(ARRAY, 6)}),
       MakeFrame("C", SEND, {})}));
  const FrameGroup group = LaidOutGroup(m.groups[0]);
  const FrameDef& a = *group.frames[0];
  EXPECT_EQ(a.segmentCount, 3);
  EXPECT_EQ(a.totalLength, 12);
  EXPECT_EQ(a.arrayLength, 4);
  EXPECT_EQ(a.segments[2].index, 2);
  EXPECT_EQ(a.segments[3].index, 3);
  const FrameDef& b = *group.frames[1];
  EXPECT_EQ(b.totalLength, 0xFFFF);
  EXPECT_EQ(b.arrayLength, 0xFFFF);
  EXPECT_EQ(group.frames[2]->segmentCount, 0);
  EXPECT_EQ(group.frameCount, 3);
}

TEST(BuildParaBlock, VornaSwapsEverySixteenBitParameter) {
  ProjectModel m = FullProject(VORNA);
  std::vector<uint8_t> b = BuildParaBlock(m);
  ASSERT_EQ(b.size(), 72u);
  EXPECT_EQ(Magic(b), "KVTR ORNA PARA 32");
  EXPECT_EQ(LoadBe16(&b[34]), 72);
  EXPECT_EQ(LoadBe16(&b[40]), 63);      // stationNo
  EXPECT_EQ(LoadBe16(&b[54]), 0x0107);  // rxWaitTimeout
  EXPECT_EQ(LoadBe16(&b[58]), 4);       // media
  EXPECT_EQ(b[36], 192);                // addresses stay in written order
  EXPECT_EQ(b[64], 8);
  EXPECT_EQ(b[68], 0);  // hsLinkMode
  EXPECT_EQ(b[69], 3);  // plcType
  uint8_t sum = 0;
  for (size_t i = 34; i < 72; ++i) sum = uint8_t(sum + b[i]);
  EXPECT_EQ(LoadBe16(&b[32]), sum);

  ProjectModel back;
  back.moduleKind = VORNA;
  testing::ScriptedMessages messages;
  ASSERT_EQ(ParseParaBlock(back, messages, nullptr, b), BlockTake::TAKEN);
  EXPECT_EQ(std::memcmp(&back.basicParams, &m.basicParams, sizeof(BasicParams)), 0);
}

TEST(BuildParaBlock, OrnaIsTheRecordAsItStands) {
  ProjectModel m = FullProject(ORNA);
  std::vector<uint8_t> b = BuildParaBlock(m);
  EXPECT_EQ(Magic(b), "KVTR ORNA PARA");
  EXPECT_EQ(LoadLe16(&b[34]), 72);
  EXPECT_EQ(LoadLe16(&b[22]), 0);
  EXPECT_EQ(LoadLe16(&b[40]), 63);
  EXPECT_EQ(LoadLe16(&b[58]), 128);
}

// One way to push a valid project over a limit, with the exact message expected for it.
struct LimitCase {
  const char* name;
  void (*spoil)(ProjectModel&);
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LimitCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class BuildImagesRefuses : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BuildImagesRefuses, WithItsMessageAndNoImage) {
  ProjectModel m = FullProject(VORNA);
  GetParam().spoil(m);
  testing::ScriptedMessages messages;
  EXPECT_FALSE(BuildImages(m, ImageTarget::FILE, messages, nullptr));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, GetParam().text);
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
}

// 20 groups of 16 frames with 2 segments, plus 6 address entries: one entry past the limit.
void TooLarge(ProjectModel& m) {
  m.groups.clear();
  for (int g = 0; g < 20; ++g) {
    std::vector<FrameDef> frames;
    for (int k = 0; k < 16; ++k)
      frames.push_back(MakeFrame("F", SEND, {LengthSegment(ARRAY, 1), LengthSegment(ARRAY, 1)}));
    m.groups.push_back(MakeGroup("G" + std::to_string(g), 1, frames));
  }
  // With the three entries FullProject already has, this makes 37. The size is 1424 + 20 * 104 +
  // 320 * 180 + 37 * 140 + 432 for the messages = 66716.
  for (int k = 6; k < 40; ++k) m.addressBook[k].kind = ADDRESS_USER;
}

// The four count cases go one past their limit, so an off-by-one in the check would show. The
// texts number things differently: segments[2] is reported as segment 3, but message 0 as 000 and
// entry 5 as 005.
INSTANTIATE_TEST_SUITE_P(
    Limits, BuildImagesRefuses,
    ::testing::Values(
        LimitCase{
            "TooLarge", TooLarge,
            "The project is too large for the module: the frame block would take 66716 bytes, at most 65535 fit."},
        LimitCase{"TwentyOneGroups", [](ProjectModel& m) { m.groups.resize(21); },
                  "The project has 21 groups, at most 20 fit in the module."},
        LimitCase{"Items129", [](ProjectModel& m) { m.mailMessages[0]->items.resize(129); },
                  "Message 000 has 129 items, at most 128 fit in the module."},
        LimitCase{"Const33", [](ProjectModel& m) { m.groups[1].frames[0]->segments[2].length = 33; },
                  "Frame [EIGHT] of group [BETA]: segment 3 holds 33 data bytes, at most 32 fit."},
        LimitCase{"Members65", [](ProjectModel& m) { m.addressBook[5].memberCount = 65; },
                  "Address entry 005 lists 65 members, at most 64 fit."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildImages, AProjectJustBelowTheLimitIsBuilt) {
  ProjectModel m = FullProject(VORNA);
  TooLarge(m);
  for (int k = 31; k < 40; ++k) m.addressBook[k].kind = ADDRESS_EMPTY;  // 65456 bytes
  testing::ScriptedMessages messages;
  const std::optional<ModuleImage> image = BuildImages(m, ImageTarget::FILE, messages, nullptr);
  ASSERT_TRUE(image);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(image->frame.size(), 65456u);
  EXPECT_EQ(LoadBe16(&image->frame[34]), 65456);
}

}  // namespace
}  // namespace orna
