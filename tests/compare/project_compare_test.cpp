// The comparison of two projects: what counts as a difference, and how it is named.
#include "compare/project_compare.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/c_format.h"
#include "model/project_file.h"
#include "support/model_fixtures.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::FullProject;
using testing::MakeFrame;
using testing::MakeGroup;
using testing::SetIp;

// Gives the differences as the text a user reads, in the order CompareProjects returns them, so
// the tests below check both wording and order.
std::vector<std::string> Lines(const ProjectModel& a, const ProjectModel& b, CompareScope scope = CompareScope::ALL) {
  std::vector<std::string> lines;
  for (const Difference& d : CompareProjects(a, b, scope)) lines.push_back(FormatDifference(d));
  return lines;
}

// What a file (or the module) gives back: the project through its image bytes.
ProjectModel ThroughImage(const ProjectModel& model) {
  testing::ScriptedMessages messages;
  ProjectModel back;
  std::vector<uint8_t> file = testing::FileBytes(model);
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed load
  // is therefore reported, but the test goes on with whatever is in `back`.
  EXPECT_EQ(LoadProjectImage(back, messages, nullptr, file, "x.ent", "x.ent"), 0);
  return back;
}

TEST(CompareProjects, AProjectAndItsImageAreTheSameWhateverLiesAfterTheirTexts) {
  for (ModuleKind kind : {ORNA, VORNA}) {
    ProjectModel edited = FullProject(kind);  // holds old, longer texts after its NULs
    ProjectModel read = ThroughImage(edited);
    EXPECT_EQ(Lines(edited, read), std::vector<std::string>{}) << kind;

    // CONST data after the size, and bytes after the NUL of a text: not significant.
    ProjectModel stale = edited;
    FrameDef& r0 = *stale.groups[0].frames[0];
    r0.segments[0].data[5] = 0x77;
    r0.area[10] = 'X';
    stale.groups[1].name[12] = 'Q';
    stale.emailSettings.userId[40] = 'Z';
    stale.addressBook[0].addressOrMembers[60] = 'W';
    EXPECT_EQ(Lines(stale, read), std::vector<std::string>{}) << kind;
  }
}

TEST(CompareProjects, NamesEachChangedFieldAsTheEditorDoesWithBothValues) {
  struct Case {
    const char* line;
    std::function<void(ProjectModel&)> change;
  } cases[] = {
      {"Basic Parameters: PLC Type: TR-B -> TR-A", [](ProjectModel& m) { m.basicParams.plcType = TR_A; }},
      {"Basic Parameters: IP Address: 192.168.0.10 -> 192.168.0.11",
       [](ProjectModel& m) { SetIp(m.basicParams.ipAddress, 192, 168, 0, 11); }},
      {"Basic Parameters: Rx Waiting Time-Out: 263 -> 9", [](ProjectModel& m) { m.basicParams.rxWaitTimeout = 9; }},
      {"Basic Parameters: Media: 100M/FULL -> FX/100M/HALF", [](ProjectModel& m) { m.basicParams.media = 5; }},
      {"Basic Parameters: HS Link Mode: Extended Mode(200 WORD) -> Basic Mode(200 WORD)",
       [](ProjectModel& m) { m.basicParams.hsLinkMode = 1; }},
      {"Group [ALPHA]: ASCII Conversion: set -> none", [](ProjectModel& m) { m.groups[0].asciiConversion = 1; }},
      {"Group [ALPHA] frame 00 [R0]: Area: \"%MB100\" -> \"%MB104\"",
       [](ProjectModel& m) { SetText(m.groups[0].frames[0]->area, "%MB104"); }},
      {"Group [ALPHA] frame 00 [R0]: Immediate Res.: \"S0\" -> \"\"",
       [](ProjectModel& m) { SetText(m.groups[0].frames[0]->responseFrameName, ""); }},
      {"Group [ALPHA] frame 02 [S0]: Immediate Res. Sending: on -> off",
       [](ProjectModel& m) { m.groups[0].frames[2]->immediateResponse = 0; }},
      {"Group [ALPHA] frame 00 [R0] segment 1: Data: 0241FF -> 0242FF",
       [](ProjectModel& m) { m.groups[0].frames[0]->segments[0].data[1] = 0x42; }},
      {"Group [ALPHA] frame 01 [R1] segment 1: Data: \"AB\" -> \"A[CR]\"",
       [](ProjectModel& m) { m.groups[0].frames[1]->segments[0].data[1] = 0x0D; }},
      {"Group [ALPHA] frame 00 [R0] segment 3: Size: 10 -> FFFF",
       [](ProjectModel& m) { m.groups[0].frames[0]->segments[2].length = kLengthToEnd; }},
      {"Group [ALPHA] frame 00 [R0] segment 2: Kind: NONE -> SKIP",
       [](ProjectModel& m) { m.groups[0].frames[0]->segments[1] = testing::LengthSegment(SKIP, 3); }},
      {"Group [BETA]: Name: \"BETA\" -> \"BETA2\"", [](ProjectModel& m) { SetText(m.groups[1].name, "BETA2"); }},
      {"Group [BETA] frame 00 [EIGHT]: Name: \"EIGHT\" -> \"NINE\"",
       [](ProjectModel& m) { SetText(m.groups[1].frames[0]->name, "NINE"); }},
      {"E-Mail settings: Event Scan Tiime: 304 -> 30", [](ProjectModel& m) { m.emailSettings.eventScanTime = 30; }},
      {"E-Mail settings: STOP=>RUN: off -> on", [](ProjectModel& m) { m.emailSettings.eventFlags |= kEventStopToRun; }},
      {"E-Mail settings: STOP=>RUN Message: 9 -> 10", [](ProjectModel& m) { m.emailSettings.eventMessage[1] = 10; }},
      {"E-Mail settings: Other Event Bits: 00 -> 88", [](ProjectModel& m) { m.emailSettings.eventFlags |= 0x88; }},
      // The same bytes kept as hex: the switch is the one difference.
      {"Group [ALPHA] frame 01 [R1] segment 1: ASCII: on -> off",
       [](ProjectModel& m) { m.groups[0].frames[1]->segments[0].dataFormat = HEX; }},
      {"Address 000: Address: \"<bob@example.org>\" -> \"<bob@example.orx>\"",
       [](ProjectModel& m) { m.addressBook[0].addressOrMembers[15] = 'x'; }},
      {"Address 005: Member: 000 003 -> 000 004", [](ProjectModel& m) { m.addressBook[5].addressOrMembers[1] = 4; }},
      {"Address 003: Kind: user -> empty", [](ProjectModel& m) { m.addressBook[3].kind = ADDRESS_EMPTY; }},
      {"Message 000 [PLC stopped] item 2: Length: 20 -> 21",
       [](ProjectModel& m) { m.mailMessages[0]->items[1].length = 21; }},
      {"Message 000 [PLC stopped] item 3: Line Feed: on -> off",
       [](ProjectModel& m) { m.mailMessages[0]->items[2].lineFeed = 0; }},
  };
  const ProjectModel base = FullProject(VORNA);
  for (const Case& c : cases) {
    // Each row starts from a fresh copy, so changes do not pile up. The copy must own its frames
    // and messages: if they were shared with `base`, a change would reach both sides and no line
    // would come out.
    ProjectModel changed = base;
    c.change(changed);
    // The result must be exactly one line, so a change that also shows up under a second field
    // fails its row.
    EXPECT_EQ(Lines(base, changed), std::vector<std::string>{c.line});
  }
  // A switch of the format that changes the bytes too shows both.
  ProjectModel switched = base;
  // The bytes go from 41 42 to 41 43. Each value is written in its own side's format, quoted text
  // for ASCII and plain hex digits for HEX, hence "AB" -> 4143.
  Segment& s = switched.groups[0].frames[1]->segments[0];
  s.dataFormat = HEX;
  s.data[1] = 0x43;
  EXPECT_EQ(Lines(base, switched),
            (std::vector<std::string>{"Group [ALPHA] frame 01 [R1] segment 1: ASCII: on -> off",
                                      "Group [ALPHA] frame 01 [R1] segment 1: Data: \"AB\" -> 4143"}));
}

TEST(CompareProjects, TellsWhatOneSideLacksAndAGroupThatMoved) {
  ProjectModel a = FullProject(VORNA);
  ProjectModel b = a;
  // The steps build on each other: ALPHA, BETA, GAMMA becomes ALPHA, GAMMA and then AAA, ALPHA,
  // GAMMA. That is why ALPHA is at index 1 below, and why GAMMA, third before and after, gets no
  // Position line.
  b.groups.erase(b.groups.begin() + 1);                    // BETA only in a
  b.groups.insert(b.groups.begin(), MakeGroup("AAA", 1));  // AAA only in b; ALPHA and GAMMA move
  b.groups[1].frames[3].reset();                           // ALPHA's S1 only in a
  b.mailMessages[127].reset();
  b.mailMessages[0]->items.pop_back();
  // The lines follow the groups of `a` in their order, then the group found only in `b`, then the
  // messages. Positions and items are counted from 1, frames and messages from 0.
  EXPECT_EQ(Lines(a, b), (std::vector<std::string>{
                             "Group [ALPHA]: Position: 1 -> 2",
                             "Group [ALPHA] frame 03 [S1]: present -> absent",
                             "Group [BETA]: present -> absent",
                             "Group [AAA]: absent -> present",
                             "Message 000 [PLC stopped] item 3: present -> absent",
                             "Message 127 [Nothing]: present -> absent",
                         }));

  // A group renamed in its place is still compared, so the change inside it shows.
  ProjectModel renamed = a;
  // No group of `renamed` is called BETA any more, so the pair is found by place instead of name;
  // the lines still carry the name from `a`.
  SetText(renamed.groups[1].name, "BETA2");
  renamed.groups[1].frames[0]->segments[1].length = 7;
  EXPECT_EQ(Lines(a, renamed), (std::vector<std::string>{
                                   "Group [BETA]: Name: \"BETA\" -> \"BETA2\"",
                                   "Group [BETA] frame 00 [EIGHT] segment 2: Size: 101 -> 7",
                               }));

  // A damaged file that repeats a name: each of its groups meets one group only.
  ProjectModel twice = a;
  // The first ALPHA of `twice` is paired with the one in `a`, which leaves the added one as
  // present in the second project alone.
  twice.groups.push_back(MakeGroup("ALPHA", 1));
  EXPECT_EQ(Lines(a, twice), std::vector<std::string>{"Group [ALPHA]: absent -> present"});
  ProjectModel swapped = twice;
  std::swap(swapped.groups[0], swapped.groups[3]);
  // Swapped, the first ALPHA of each meets the other's first: the frames of one against none.
  std::vector<std::string> lines = Lines(twice, swapped);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Group [ALPHA]: ASCII Conversion: set -> none");
  EXPECT_EQ(lines[1], "Group [ALPHA] frame 00 [R0]: present -> absent");
  EXPECT_EQ(lines[5], "Group [ALPHA]: ASCII Conversion: none -> set");
}

// A group of 64 members, the most it holds, that differs only in its 64th: the
// difference is found, in the projects and through their files' bytes alike.
TEST(CompareProjects, AFullAddressGroupDiffersInItsLastMember) {
  ProjectModel a = FullProject(VORNA);
  AddressEntry& group = a.addressBook[20];
  group = AddressEntry{};
  group.kind = ADDRESS_GROUP;
  SetText(group.name, "ALL");
  group.memberCount = 64;
  for (int m = 0; m < 64; ++m) group.addressOrMembers[m] = uint8_t(m);
  ProjectModel b = a;
  b.addressBook[20].addressOrMembers[63] = 99;
  std::string members;
  for (int m = 0; m < 63; ++m) members += FormatC("%03d ", {m});
  const std::vector<std::string> expected{"Address 020: Member: " + members + "063 -> " + members + "099"};
  EXPECT_EQ(Lines(a, b), expected);
  EXPECT_EQ(Lines(ThroughImage(a), ThroughImage(b)), expected);
}

TEST(CompareProjects, KeepsToTheChosenBlocksAndNeverShowsThePassword) {
  ProjectModel a = FullProject(VORNA);
  ProjectModel b = a;
  // One change in each of three places: the parameters, a group and the e-mail settings. PARAMS
  // sees the first, FRAMES the other two, and the default scope all three.
  b.basicParams.ttl = 64;
  b.groups[2].asciiConversion = 2;
  SetText(b.emailSettings.password, "other");
  EXPECT_EQ(Lines(a, b, CompareScope::PARAMS), std::vector<std::string>{"Basic Parameters: TTL: 255 -> 64"});
  // The password line tells that the texts differ, but both sides carry the same fixed words, so
  // neither value reaches the output.
  EXPECT_EQ(Lines(a, b, CompareScope::FRAMES),
            (std::vector<std::string>{"Group [GAMMA]: ASCII Conversion: none -> set",
                                      "E-Mail settings: Password: (not shown) -> (not shown)"}));
  EXPECT_EQ(Lines(a, b).size(), 3u);

  // The standard module's image carries no e-mail data: there is none to compare.
  ProjectModel x = FullProject(ORNA);
  ProjectModel y = x;
  SetText(y.emailSettings.userName, "\"Zed\"");
  EXPECT_EQ(Lines(x, y), std::vector<std::string>{});
  // Another kind is named whatever the scope, and the values follow each kind's lists.
  x.basicParams.media = 128;
  // Both sides hold media 128 in the end, yet a Media line appears: the value is put into words by
  // each side's own kind, 10B-T for ORNA and the bare number for VORNA, and the two texts differ.
  y.moduleKind = VORNA;
  y.basicParams.media = 128;
  EXPECT_EQ(Lines(x, y, CompareScope::PARAMS),
            (std::vector<std::string>{"Project: Module kind: ORNA -> VORNA", "Basic Parameters: Media: 10B-T -> 128"}));
}

}  // namespace
}  // namespace orna
