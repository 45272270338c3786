#include <gtest/gtest.h>

#include <cstring>

#include "model/image.h"
#include "support/model_fixtures.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::FixChecksum;
using testing::FullProject;
using testing::Get16;
using testing::Get32;
using testing::Put16;
using testing::Put32;

// The copy lets callers pass a temporary such as FullProject(kind) and keeps the build away from
// their own model.
std::vector<uint8_t> FrameBlockOf(ProjectModel m) { return BuildFrameBlock(m); }

// A model that already holds a project, to show that a refused block leaves it be.
ProjectModel Holder(ModuleKind kind) {
  ProjectModel m = FullProject(kind);
  m.groups.erase(m.groups.begin());
  SetText(m.groups[0].name, "KEEP");
  m.addressBook[9].kind = ADDRESS_USER;
  return m;
}

TEST(ParseFrameBlock, TakesTheBlockAndResetsTheMailFirst) {
  ProjectModel source = FullProject(VORNA);
  std::vector<uint8_t> block = FrameBlockOf(source);
  block.resize(65535, 0xEE);  // a receive buffer is larger than the block it holds

  ProjectModel m = Holder(VORNA);
  testing::ScriptedMessages messages;
  ASSERT_EQ(ParseFrameBlock(m, messages, nullptr, block), BlockTake::TAKEN);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(m.GroupCount(), 3);
  EXPECT_EQ(GetText(m.groups[0].name), "ALPHA");
  EXPECT_EQ(GetText(m.groups[0].frames[0]->responseFrameName), "S0");
  EXPECT_EQ(m.addressBook[9].kind, ADDRESS_EMPTY);  // reset, and not in the block
  EXPECT_EQ(m.addressBook[9].entryNumber, 9);
  EXPECT_EQ(GetText(m.addressBook[0].name), "\"Bob\"");
  ASSERT_TRUE(m.mailMessages[0]);
  EXPECT_EQ(m.mailMessages[0]->items.size(), 3u);
  EXPECT_EQ(GetText(m.emailSettings.password), "secret");
  EXPECT_EQ(testing::FileBytes(m), testing::FileBytes(source));
}

TEST(ParseFrameBlock, AnOrnaBlockLeavesTheResetMailData) {
  ProjectModel m = Holder(ORNA);
  m.emailSettings.readInterval = 1;
  m.emailSettings.eventScanTime = 77;
  testing::ScriptedMessages messages;
  ASSERT_EQ(ParseFrameBlock(m, messages, nullptr, FrameBlockOf(FullProject(ORNA))), BlockTake::TAKEN);
  EXPECT_EQ(m.emailSettings.readInterval, 6144);
  EXPECT_EQ(m.emailSettings.eventScanTime, 77);
  EXPECT_EQ(m.emailSettings.userName[0], 0);
  EXPECT_FALSE(m.mailMessages[0]);
}

struct Damage {
  const char* name;
  bool vornaOnly;
  void (*spoil)(std::vector<uint8_t>&, ModuleKind);
  int textId;
  // What "This file is invalid!" says after it: which block or record, and how.
  const char* why = "";
};

// Positions sit in a table at 40, four bytes per group, so group 2 is read at 48. Only the low 16
// bits are used as an offset into the block.
size_t GroupAt(const std::vector<uint8_t>& b, ModuleKind k, int g) { return Get32(b, 40 + 4 * g, k) & 0xFFFF; }
// FrameAt and SegmentAt follow the chain from group 0 to its first frame and that frame's first
// segment. They need a block whose first slots are filled, as FullProject's are, and must run
// before the positions they follow are spoiled.
size_t FrameAt(const std::vector<uint8_t>& b, ModuleKind k) { return Get32(b, GroupAt(b, k, 0) + 24, k) & 0xFFFF; }
size_t SegmentAt(const std::vector<uint8_t>& b, ModuleKind k) { return Get32(b, FrameAt(b, k) + 68, k) & 0xFFFF; }
size_t CountAt(ModuleKind k) { return k == VORNA ? 38 : 36; }

TEST(ParseFrameBlock, TakesTwentyGroupsAndARecordThatEndsWithTheBlock) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    ProjectModel source = FullProject(kind);
    while (source.GroupCount() < 20) {
      FrameGroup g;
      SetText(g.name, "G" + std::to_string(source.GroupCount()));
      g.asciiConversion = 1;
      source.groups.push_back(std::move(g));
    }
    std::vector<uint8_t> block = FrameBlockOf(source);
    // The last segment record moved to the very end of the block still lies in it.
    Put32(block, FrameAt(block, kind) + 68, uint32_t(block.size() - 40), kind);
    FixChecksum(block, 0, kind);
    ProjectModel m;
    m.moduleKind = kind;
    testing::ScriptedMessages messages;
    EXPECT_EQ(ParseFrameBlock(m, messages, nullptr, block), BlockTake::TAKEN) << (kind == VORNA ? "VORNA" : "ORNA");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(m.GroupCount(), 20);
  }
}

const Damage kDamages[] = {
    {"BodyByte", false, [](std::vector<uint8_t>& b, ModuleKind) { b.back() ^= 1; }, str::kFrameChecksumError},
    {"ChecksumHighByte", false,
     [](std::vector<uint8_t>& b, ModuleKind k) { Put16(b, 32, uint16_t(Get16(b, 32, k) | 0x100), k); }, str::kFrameChecksumError},
    {"SizeLargerThanData", false,
     [](std::vector<uint8_t>& b, ModuleKind k) { Put16(b, 34, uint16_t(b.size() + 1), k); }, str::kInvalidFile, "the frame block's header gives "},
    {"SizeInsideTheTables", false, [](std::vector<uint8_t>& b, ModuleKind k) { Put16(b, 34, 100, k); }, str::kInvalidFile, "the frame block's header gives 100 bytes, at least "},
    {"GroupCount21", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, CountAt(k), 21, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the group count counts 21, at most 20 fit"},
    {"GroupWithoutPosition", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, CountAt(k), 4, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the position 0x0000 of group 4 points outside the frame block's records"},
    {"GroupPastTheEnd", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, 40, uint32_t(b.size() - 50), k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of group 1 points outside the frame block's records"},
    {"GroupInTheHeader", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, 40, 8, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the position 0x0008 of group 1 points outside"},
    {"GroupJustBelowTheBody", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, 40, uint32_t(k == VORNA ? kVornaFrameBodyStart - 1 : kOrnaFrameBodyStart - 1), k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of group 1 points outside the frame block's records, 0x"},
    {"FrameOutside", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, GroupAt(b, k, 0) + 24, 0xFFF0, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the position 0xFFF0 of frame 00 of group 1 points outside"},
    {"SegmentNotWhollyInside", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, FrameAt(b, k) + 68, uint32_t(b.size() - 20), k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of segment 1 of frame 00 of group 1 points outside"},
    {"SegmentOneBytePastTheEnd", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, FrameAt(b, k) + 68, uint32_t(b.size() - 40 + 1), k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of segment 1 of frame 00 of group 1 points outside"},
    {"ConstLength33", false,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, SegmentAt(b, k) + 6, 33, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the CONST data bytes of segment 1 of frame 00 of group 1 counts 33, at most 32 fit"},
    {"EmailWithoutPosition", true,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, 120, 0, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the position 0x0000 of the e-mail settings points outside"},
    {"AddressEntryOutside", true,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put32(b, 124 + 4 * 3, uint32_t(b.size() - 100), k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of address book entry 4 points outside"},
    {"GroupEntryWith65Members", true,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, (Get32(b, 124 + 4 * 5, k) & 0xFFFF) + 4, 65, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the members of address book entry 6 counts 65, at most 64 fit"},
    {"ItemCount129", true,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       b.resize(b.size() + 129 * 88);  // room enough: the count alone is refused
       Put16(b, 34, uint16_t(b.size()), k);
       Put16(b, (Get32(b, 636, k) & 0xFFFF) + 82, 129, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "the items of message 000 counts 129, at most 128 fit"},
    {"ItemsPastTheEnd", true,
     [](std::vector<uint8_t>& b, ModuleKind k) {
       Put16(b, (Get32(b, 636 + 4 * 127, k) & 0xFFFF) + 82, 1, k);
       FixChecksum(b, 0, k);
     },
     str::kInvalidFile, "of message 127 points outside"},
};

// The pointer stays valid because kDamages lives for the whole run.
struct DamageParam {
  const Damage* damage;
  ModuleKind kind;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageParam; otherwise a failure prints raw bytes.
void PrintTo(const DamageParam& p, std::ostream* os) {
  *os << p.damage->name << (p.kind == VORNA ? " VORNA" : " ORNA");
}

std::vector<DamageParam> DamageParams() {
  std::vector<DamageParam> params;
  // The loop variable has to be a reference: its address is stored, and a copy would be gone after
  // each pass. Twelve shared rows for two kinds and five VORNA rows give 29 cases.
  for (const Damage& d : kDamages)
    for (ModuleKind kind : {ORNA, VORNA})
      if (kind == VORNA || !d.vornaOnly) params.push_back({&d, kind});
  return params;
}

class DamagedFrameBlock : public ::testing::TestWithParam<DamageParam> {};

TEST_P(DamagedFrameBlock, IsRefusedAndTheModelStaysAsItWas) {
  ModuleKind kind = GetParam().kind;
  std::vector<uint8_t> block = FrameBlockOf(FullProject(kind));
  GetParam().damage->spoil(block, kind);
  ProjectModel m = Holder(kind);
  std::vector<uint8_t> before = testing::FileBytes(m);
  testing::ScriptedMessages messages;
  // The result says what the box says: a checksum that does not add up, or no block.
  const int textId = GetParam().damage->textId;
  EXPECT_EQ(ParseFrameBlock(m, messages, nullptr, block),
            textId == str::kFrameChecksumError ? BlockTake::BAD_CHECKSUM : BlockTake::NOT_A_BLOCK);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].textId, GetParam().damage->textId);
  const std::string why = GetParam().damage->why;
  if (!why.empty()) {
    EXPECT_EQ(messages.shown[0].text.substr(0, 23), "This file is invalid! (") << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(why), std::string::npos) << messages.shown[0].text;
  }
  EXPECT_EQ(messages.shown[0].caption, "Orna Editor");
  EXPECT_EQ(messages.shown[0].style, BoxStyle::ERROR_OK);
  EXPECT_EQ(testing::FileBytes(m), before);
  EXPECT_EQ(m.addressBook[9].kind, ADDRESS_USER);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DamagedFrameBlock, ::testing::ValuesIn(DamageParams()), [](const auto& info) {
  return std::string(info.param.damage->name) + (info.param.kind == VORNA ? "_Vorna" : "_Orna");
});

TEST(ParseFrameBlock, ABlockOfTheOtherKindIsRefused) {
  ProjectModel m = Holder(ORNA);
  testing::ScriptedMessages messages;
  EXPECT_EQ(ParseFrameBlock(m, messages, nullptr, FrameBlockOf(FullProject(VORNA))), BlockTake::NOT_A_BLOCK);
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kInvalidFile});
  EXPECT_EQ(m.GroupCount(), 2);
}

struct ParaDamage {
  const char* name;
  void (*spoil)(std::vector<uint8_t>&, ModuleKind);
  int textId;
};
void PrintTo(const ParaDamage& d, std::ostream* os) { *os << d.name; }

const ParaDamage kParaDamages[] = {
    {"PayloadByte", [](std::vector<uint8_t>& b, ModuleKind) { b[50] ^= 0x10; }, str::kParaChecksumError},
    {"Size71", [](std::vector<uint8_t>& b, ModuleKind k) { Put16(b, 34, 71, k); }, str::kInvalidFile},
    {"Truncated", [](std::vector<uint8_t>& b, ModuleKind) { b.resize(71); }, str::kInvalidFile},
    {"OnlyTheHeaderStart", [](std::vector<uint8_t>& b, ModuleKind) { b.resize(20); }, str::kInvalidFile},
};

class DamagedParaBlock : public ::testing::TestWithParam<std::tuple<ParaDamage, ModuleKind>> {};

TEST_P(DamagedParaBlock, LeavesTheBasicParameters) {
  auto [damage, kind] = GetParam();
  std::vector<uint8_t> block = BuildParaBlock(FullProject(kind));
  damage.spoil(block, kind);
  ProjectModel m;
  m.moduleKind = kind;
  BasicParams before = m.basicParams;
  testing::ScriptedMessages messages;
  EXPECT_EQ(ParseParaBlock(m, messages, nullptr, block),
            damage.textId == str::kParaChecksumError ? BlockTake::BAD_CHECKSUM : BlockTake::NOT_A_BLOCK);
  EXPECT_EQ(messages.TextIds(), std::vector<int>{damage.textId});
  EXPECT_EQ(std::memcmp(&m.basicParams, &before, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DamagedParaBlock,
                         ::testing::Combine(::testing::ValuesIn(kParaDamages), ::testing::Values(ORNA, VORNA)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == VORNA ? "_Vorna" : "_Orna");
                         });

TEST(BlockChecks, MagicVersionAndLength) {
  testing::ScriptedMessages messages;
  std::vector<uint8_t> para = BuildParaBlock(FullProject(VORNA));
  std::vector<uint8_t> frame = FrameBlockOf(FullProject(ORNA));
  EXPECT_EQ(CheckBlockMagic(messages, nullptr, PARA_BLOCK, para), VORNA);
  EXPECT_EQ(CheckBlockMagic(messages, nullptr, FRAME_BLOCK, frame), ORNA);
  EXPECT_EQ(CheckBlockVersion(messages, nullptr, para), 0);
  EXPECT_EQ(BlockLength(para, PARA_BLOCK, VORNA), 72);
  EXPECT_EQ(BlockLength(frame, FRAME_BLOCK, ORNA), frame.size());
  EXPECT_EQ(BlockLength(frame, 2, ORNA), 0);
  EXPECT_TRUE(messages.shown.empty());

  EXPECT_EQ(CheckBlockMagic(messages, nullptr, FRAME_BLOCK, para), -1);  // a parameter block is not a frame block
  std::vector<uint8_t> longer = para;
  longer[17] = 'X';  // "KVTR ORNA PARA 32X"
  EXPECT_EQ(CheckBlockMagic(messages, nullptr, PARA_BLOCK, longer), -1);
  std::vector<uint8_t> unterminated(20, 'K');
  EXPECT_EQ(CheckBlockMagic(messages, nullptr, PARA_BLOCK, unterminated), -1);
  para[21] = 1;
  EXPECT_EQ(CheckBlockVersion(messages, nullptr, para), -1);
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kInvalidFile, str::kInvalidFile, str::kInvalidFile, str::kDifferentFileVersion}));
}

}  // namespace
}  // namespace orna
