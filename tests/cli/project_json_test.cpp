#include "cli/project_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <string>

#include "support/model_fixtures.h"
#include "support/project_builders.h"

namespace orna::cli {
namespace {

using orna::testing::FileBytes;
using orna::testing::FullProject;

// The full project with the leftovers an edited project carries: old texts after
// a NUL, a response position from an earlier layout, stale data and counts.
ProjectModel EditedProject(ModuleKind kind) {
  // The changes fall into fields that FileBytes saves although the visible text or length does not
  // reach them, so a JSON holding the visible values alone would fail the round trip.
  ProjectModel m = FullProject(kind);
  FrameDef& s1 = *m.groups[0].frames[3];
  s1.responseFrameOffset = 0x1234;                     // names nothing: the build writes this value
  s1.segments[0].data[5] = 0x77;                       // an ARRAY keeps the data it had as CONST
  m.groups[1].frames[0]->segments[0].data[20] = 0x55;  // past the CONST data
  // The longer name goes in first: after "BETA" and its NUL overwrite five bytes, "WAS_LONGER" is
  // still behind them in the field.
  SetText(m.groups[1].name, "BETA_WAS_LONGER");
  SetText(m.groups[1].name, "BETA");
  // Only a VORNA project carries e-mail data.
  if (kind == VORNA) {
    // "secret" and its NUL cover seven bytes of the older password and leave "r-password" behind.
    // The password test below looks for just that remainder.
    SetText(m.emailSettings.password, "an-older-password");
    SetText(m.emailSettings.password, "secret");
    // The number no longer agrees with the index 5, so an import that derived one from the other
    // would change the file.
    m.addressBook[5].entryNumber = 0;           // made after a New
    m.addressBook[5].addressOrMembers[64] = 9;  // bytes 138.. are not the group editor's
    MailItem& mx = m.mailMessages[0]->items[2];
    // Emptying the text puts a NUL on its first byte only; "as a string" stays behind it and has
    // to travel too.
    SetText(mx.text, "was a string");
    SetText(mx.text, "");
  }
  return m;
}

class JsonRoundTrip : public ::testing::TestWithParam<ModuleKind> {};

TEST_P(JsonRoundTrip, ExportThenImportGivesTheIdenticalFile) {
  ProjectModel m = EditedProject(GetParam());
  std::string json = ExportProjectJson(m, true);
  ProjectModel back;
  std::string error;
  ASSERT_TRUE(ImportProjectJson(json, back, error)) << error << "\n" << json;
  EXPECT_EQ(FileBytes(back), FileBytes(m));
  EXPECT_EQ(back.moduleKind, GetParam());
  EXPECT_EQ(ExportProjectJson(back, true), json);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JsonRoundTrip, ::testing::Values(ORNA, VORNA));

// What a file may hold that no editor dialog sets, or that the dialogs make
// beyond what a user types: each must come back into the same file.
struct FileContent {
  // Each entry is a name for the test and one change to a full VORNA project. The lambdas capture
  // nothing, which is what lets them convert to a plain function pointer.
  const char* name;
  void (*put)(ProjectModel&);
};
// GoogleTest finds this by argument lookup and prints the name; without it the failure output
// would show the raw bytes of the struct.
void PrintTo(const FileContent& c, std::ostream* os) { *os << c.name; }

const FileContent kFileContents[] = {
    {"ParameterReservedWord", [](ProjectModel& m) { m.basicParams.reserved[1] = 0xA5; }},
    {"GroupReservedBytes",
     [](ProjectModel& m) {
       // Two groups and both reserved fields, so a mix-up of index or field shows.
       m.groups[0].reserved17 = 1;
       m.groups[2].reserved22[1] = 2;
     }},
    {"FrameReservedBytes",
     [](ProjectModel& m) {
       m.groups[0].frames[0]->reserved23 = 3;
       m.groups[0].frames[2]->reserved63 = 4;
     }},
    {"MailReservedBytes",
     [](ProjectModel& m) {
       m.emailSettings.reserved247 = 5;
       m.emailSettings.reserved260[15] = 6;
       m.addressBook[5].reserved6 = 0x0102;
       m.mailMessages[0]->items[0].reserved87 = 7;
     }},
    {"NamesOfSeventeenWithoutTheirNul",
     [](ProjectModel& m) {
       // Both names and the area are exactly 17 bytes, and memcpy leaves out the NUL that ends
       // each literal. An import must not put one in, nor drop the last character.
       std::memcpy(m.groups[1].name, "SEVENTEEN_LETTERS", 17);
       std::memcpy(m.groups[0].frames[3]->name, "seventeen_letters", 17);
       std::memcpy(m.groups[0].frames[0]->area, "%MB12345678901234", 17);
     }},
    {"EmptyQuotedNamesAndAddresses",
     [](ProjectModel& m) {
       // Quotation marks or angle brackets with nothing between them differ from an empty field,
       // and the export must keep the two apart.
       SetText(m.emailSettings.userName, "\"\"");
       SetText(m.emailSettings.mailAddress, "<>");
       AddressEntry& user = m.addressBook[9];
       // The entry is cleared first, so no bytes of an earlier one lie behind the two characters
       // copied below.
       user = AddressEntry{};
       user.kind = ADDRESS_USER;
       user.entryNumber = 9;
       SetText(user.name, "\"\"");
       std::memcpy(user.addressOrMembers, "<>", 2);
     }},
    {"EventBitsNoEventNames", [](ProjectModel& m) { m.emailSettings.eventFlags = uint8_t(0xF8 | kEventStopToRun); }},
    {"NameBytesAbove0x7F",
     [](ProjectModel& m) {
       // Such bytes are not valid UTF-8 by themselves. The JSON has to carry 0xE9 as the character
       // U+00E9, and the import has to turn it back into one byte, not the two of its UTF-8 form.
       SetText(m.groups[0].name, "Caf\xE9");
       SetText(m.groups[0].frames[3]->name, "\x80\xFF");
     }},
    {"MbItemOfLengthFFFF",
     [](ProjectModel& m) {
       MailItem item;
       item.type = ITEM_MB;
       // The length is the marker FFFF, not a count, and the same four letters also stand in the
       // text; both have to come back.
       item.length = 0xFFFF;
       SetText(item.text, "FFFF");  // as the item editor stores it
       m.mailMessages[0]->items.push_back(item);
     }},
};

class JsonKeeps : public ::testing::TestWithParam<FileContent> {};

TEST_P(JsonKeeps, WhatTheFileHeld) {
  // VORNA for all the entries, because some of them change mail data that an ORNA project lacks.
  ProjectModel m = FullProject(VORNA);
  GetParam().put(m);
  std::string json = ExportProjectJson(m, true);
  ProjectModel back;
  std::string error;
  ASSERT_TRUE(ImportProjectJson(json, back, error)) << error;
  EXPECT_EQ(FileBytes(back), FileBytes(m));
}

INSTANTIATE_TEST_SUITE_P(Files, JsonKeeps, ::testing::ValuesIn(kFileContents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectJson, ThePasswordIsLeftOutUnlessAskedFor) {
  // The edited project is used because its password field holds the rest of an older password
  // behind the NUL.
  ProjectModel m = EditedProject(VORNA);
  std::string json = ExportProjectJson(m, false);
  EXPECT_EQ(json.find("password"), std::string::npos);
  EXPECT_EQ(json.find("secret"), std::string::npos);
  // 's' is 0x73, so the "ss" of the leftover "r-password" would show as 7373 if the field's
  // remaining bytes were written in hex.
  EXPECT_EQ(json.find("7373"), std::string::npos);  // nor what the field still holds of an older one
  ProjectModel back;
  std::string error;
  ASSERT_TRUE(ImportProjectJson(json, back, error)) << error;
  // The length is given, so all 34 bytes are compared, not just those up to the first NUL: nothing
  // may be left behind an empty password.
  EXPECT_EQ(std::string(back.emailSettings.password, sizeof back.emailSettings.password), std::string(34, '\0'));
  EXPECT_EQ(GetText(back.emailSettings.userId), "ann");
  // The counterpart: with the flag set the password is there, so the searches above did not pass
  // merely because the key has another spelling.
  EXPECT_NE(ExportProjectJson(m, true).find("\"password\": \"secret\""), std::string::npos);
}

TEST(ProjectJson, ConstDataShowsItsAsciiFormWhenItHasOne) {
  QJsonObject root =
      QJsonDocument::fromJson(QByteArray::fromStdString(ExportProjectJson(FullProject(ORNA), false))).object();
  QJsonArray frames = root["groups"][0]["frames"].toArray();
  // One byte without an ASCII form is enough to leave the field out, although 0x41 is "A" and 0x02
  // can be written as [STX].
  QJsonObject hexOnly = frames[0].toObject()["segments"][0].toObject();  // 0xFF has no ASCII form
  EXPECT_EQ(hexOnly["data"].toString(), "0241FF");
  EXPECT_FALSE(hexOnly.contains("ascii"));
  QJsonObject both = frames[1].toObject()["segments"][0].toObject();
  EXPECT_EQ(both["data"].toString(), "4142");
  EXPECT_EQ(both["ascii"].toString(), "AB");
  EXPECT_EQ(both["format"].toString(), "ASCII");
}

// A small project to spoil, one limit at a time.
const char* kBase = R"({
  "kind": "VORNA",
  "basicParams": {"plcType": 0, "ipAddress": "10.0.0.1", "subnetMask": "255.0.0.0", "gateway": "0.0.0.0",
    "dnsServer": "0.0.0.0", "stationNo": 0, "retryLimit": 2, "connectionNo": 12, "ttl": 50,
    "connectWaitTimeout": 20, "disconnectWaitTimeout": 10, "rxWaitTimeout": 9, "media": 0, "hsLinkMode": 1},
  "groups": [{"name": "G", "asciiConversion": "none", "frames": [
    {"name": "R", "direction": "RECEIVE", "area": "%MB10", "responseFrameName": "S",
     "segments": [{"kind": "CONST", "ascii": "[STX]"}, {"kind": "NONE"}, {"kind": "ARRAY", "length": 10}]},
    {"name": "S", "direction": "SEND", "immediateResponse": true, "segments": [{"kind": "CONST", "data": "0102"}]}]}],
  "email": {"useEmail": true, "userName": "\"Ann\"", "mailAddress": "<a@b>", "pop3Server": "1.2.3.4",
    "smtpServer": "1.2.3.5", "userId": "ann", "readInterval": 5, "eventScanTime": 30, "events": {
      "runToStop": {"enabled": true, "address": 0, "message": 0},
      "stopToRun": {"enabled": false, "address": 0, "message": 0},
      "error": {"enabled": false, "address": 0, "message": 0}}},
  "addressBook": [{"entry": 0, "kind": "USER", "name": "\"Bob\"", "address": "<b@c>"},
                  {"entry": 1, "kind": "GROUP", "name": "all", "members": [0]}],
  "messages": [{"slot": 0, "title": "Stop", "items": [{"type": "STRING", "text": "stopped"}]}]
})";

// Changes the first match only, so `from` must be the first place meant: `"name": "S"` hits the
// send frame and not `"responseFrameName": "S"`, which has no quotation mark before its "Name".
// Text that is not found fails the test and comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives the receive frames first, then the send frames, named F0, F1 and so on, with commas
// between them but none at the end; a caller that puts them before other frames adds its own.
// Frames(8, 0) gives F0 to F7 and moves the frames already there to slot 8 and up.
std::string Frames(int receive, int send) {
  std::string frames;
  for (int i = 0; i < receive + send; ++i)
    frames += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) + R"(", "direction": ")" +
              (i < receive ? "RECEIVE" : "SEND") + R"(", "segments": [{"kind": "ARRAY", "length": 1}]})";
  return frames;
}

// `from` is replaced by `to` in the small project, and `error` is the exact message expected. The
// table of told rules uses the type as well, where the import succeeds and the message arrives in
// a list.
struct ImportError {
  const char* name;
  std::string from, to;
  std::string error;
};
void PrintTo(const ImportError& c, std::ostream* os) { *os << c.name; }

// These cannot be taken into a model or leave open what is meant. Some limits have a milder twin
// in the next table: 19 added frames plus the two there make 21, over the 20 refused here, while
// 15 added make 17, over the 16 that are only told. Likewise a ttl of 70000 is refused, but 0 is
// taken and told.
const ImportError kImportErrors[] = {
    {"TwentyOneFrames", R"("frames": [)", R"("frames": [)" + Frames(0, 19) + ",",
     "groups[0].frames: must hold at most 20 entries"},
    {"Ttl70000", R"("ttl": 50)", R"("ttl": 70000)", "basicParams.ttl: must be 0..65535"},  // more than the field holds
    {"UnknownField", R"("length": 10)", R"("lenght": 10)", "groups[0].frames[0].segments[2].length: missing"},
    {"MisspeltField", R"("area": "%MB10")", R"("area": "%MB10", "aera": "")",
     "groups[0].frames[0].aera: unknown field"},
    {"NameTooLong", R"("name": "S")", R"("name": "S234567890abcdefgh")",
     "groups[0].frames[1].name: must be at most 17 characters"},
    {"OtherBitsOfAnEvent", R"("error": {"enabled": false, "address": 0, "message": 0})",
     R"("error": {"enabled": false, "address": 0, "message": 0}, "otherBits": 12)",
     "email.events.otherBits: must leave the bits 1, 2 and 4 to the three events"},
    {"NotSingleByte", R"("name": "G")", R"("name": "G\u0394")",
     "groups[0].name: must hold single-byte characters only (U+0001..U+00FF)"},
    {"Const33Bytes", R"("data": "0102")", R"("data": ")" + std::string(66, 'A') + R"(")",
     "groups[0].frames[1].segments[0].data: must be 1..32 bytes"},
    {"OddHex", R"("data": "0102")", R"("data": "010")",
     "groups[0].frames[1].segments[0].data: must be pairs of hex digits"},
    {"AsciiDisagrees", R"("data": "0102")", R"("data": "0102", "ascii": "AB")",
     R"(groups[0].frames[1].segments[0].ascii: gives other bytes than "data")"},
    {"NotAnAddress", R"("10.0.0.1")", R"("10.0.0.256")",
     "basicParams.ipAddress: must be a dotted IPv4 address such as 192.168.0.1"},
    {"NoKind", R"("kind": "VORNA",)", "", "kind: missing"},
    {"MailForOrna", R"("kind": "VORNA")", R"("kind": "ORNA")", "email: only a VORNA project carries e-mail data"},
    {"EntryTwice", R"("entry": 1)", R"("entry": 0)", "addressBook[1].entry: entry 0 is listed twice"},
    {"KeyTwice", R"("ttl": 50)", R"("ttl": 50, "ttl": 51)", "basicParams.ttl: is given twice"},
    {"KeyTwiceInAList", R"("name": "S")", R"("name": "S", "name": "T")", "groups[0].frames[1].name: is given twice"},
    {"KeyTwiceOnceEscaped", R"("ttl": 50)", R"("ttl": 50, "ttl": 50)", "basicParams.ttl: is given twice"},
    {"ReservedOfTheWrongSize", R"("hsLinkMode": 1)", R"("hsLinkMode": 1, "reserved": "01")",
     "basicParams.reserved: must be 2 bytes in hex"},
    {"NotJson", R"("kind": "VORNA",)", R"("kind": "VORNA")", "line 3, column 4: unterminated object"},
};

// What the editor would not make but a frame file may hold: taken as it is,
// with the rule it breaks told.
const ImportError kRulesBroken[] = {
    {"SeventeenFrames", R"("frames": [)", R"("frames": [)" + Frames(0, 15) + ",",
     "groups[0].frames: must hold at most 16 entries"},
    {"EmptyGroupName", R"("name": "G")", R"("name": "")", "groups[0].name: must be 1..17 characters"},
    {"SegmentLength", R"("length": 10)", R"("length": 2049)",
     R"(groups[0].frames[0].segments[2].length: must be 1..2048 or "FFFF")"},
    {"GroupNameTwice", R"("groups": [)", R"("groups": [{"name": "G", "asciiConversion": "set", "frames": []},)",
     "groups[1].name: is already the name of groups[0]"},
    {"FrameNameTwice", R"("name": "R")", R"("name": "S")",
     "groups[0].frames[1].name: is already the name of groups[0].frames[0]"},
    {"ReceiveAfterSend", R"("direction": "RECEIVE")", R"("direction": "SEND")",
     "groups[0].frames[0].responseFrameName: only a receive frame names a response frame"},
    {"NineReceiveFrames", R"("frames": [)", R"("frames": [)" + Frames(8, 0) + ",",
     "groups[0].frames[8]: a group holds at most 8 receive frames"},
    {"ReceiveBehindASend", R"("frames": [)", R"("frames": [)" + Frames(0, 1) + ",",
     "groups[0].frames[1].direction: a receive frame must come before every send frame"},
    {"GapBetweenFrames", R"("frames": [)", R"("frames": [null, )",
     "groups[0].frames[0]: an empty slot: the editor's frames fill their slots without gaps"},
    {"ResponseToNothing", R"("responseFrameName": "S")", R"("responseFrameName": "T")",
     "groups[0].frames[0].responseFrameName: names no frame of this group"},
    {"ResponseNotForImmediateSending", R"("immediateResponse": true)", R"("immediateResponse": false)",
     "groups[0].frames[0].responseFrameName: names a send frame that is not sent as an immediate response"},
    {"BadArea", R"("%MB10")", R"("%MW10")", R"(groups[0].frames[0].area: must be empty or "%MB" followed by a number)"},
    {"Ttl0", R"("ttl": 50)", R"("ttl": 0)", "basicParams.ttl: must be 1..255"},
    {"RxTimeout5", R"("rxWaitTimeout": 9)", R"("rxWaitTimeout": 5)", "basicParams.rxWaitTimeout: must be 0 or 7..320"},
    {"UserNameWithoutQuotes", R"("name": "\"Bob\"")", R"("name": "Bob")",
     "addressBook[0].name: must be the name between quotation marks"},
    {"MemberOutOfRange", R"("members": [0])", R"("members": [0, 128])", "addressBook[1].members[1]: must be 0..127"},
    {"ScanTime29", R"("eventScanTime": 30)", R"("eventScanTime": 29)",
     "email.eventScanTime: must be 30..65535 (0: never set)"},
    {"EmptyStringItem", R"("text": "stopped")", R"("text": "")", "messages[0].items[0].text: must be 1..80 characters"},
    {"MbLength1500", R"({"type": "STRING", "text": "stopped"})", R"({"type": "MB", "length": 1500})",
     R"(messages[0].items[0].length: must be 1..1499 or "FFFF")"},
};

class ImportRefuses : public ::testing::TestWithParam<ImportError> {};

TEST_P(ImportRefuses, NamingThePathAndLeavingTheModel) {
  const ImportError& c = GetParam();
  // The model starts as a full ORNA project while the text is mostly that of a VORNA one, so an
  // import that had stored even the kind before it failed would be seen.
  ProjectModel m = FullProject(ORNA);
  std::vector<uint8_t> before = FileBytes(m);
  std::string error;
  EXPECT_FALSE(ImportProjectJson(Replace(kBase, c.from, c.to), m, error));
  // The whole message is compared, including the path with its indexes, which count from 0.
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(FileBytes(m), before);
  EXPECT_EQ(m.moduleKind, ORNA);
}

INSTANTIATE_TEST_SUITE_P(Limits, ImportRefuses, ::testing::ValuesIn(kImportErrors),
                         [](const auto& info) { return std::string(info.param.name); });

class ImportTakes : public ::testing::TestWithParam<ImportError> {};

// The import has to return true and still report the broken rule, so a frame file made elsewhere
// can pass through JSON.
TEST_P(ImportTakes, WhatAFileMayHoldAndTellsTheRule) {
  const ImportError& c = GetParam();
  ProjectModel m;
  std::string error;
  std::vector<std::string> broken;
  // The fifth argument collects the broken rules. The other calls leave it out, and `error` is for
  // failures only.
  ASSERT_TRUE(ImportProjectJson(Replace(kBase, c.from, c.to), m, error, &broken)) << error;
  ASSERT_FALSE(broken.empty());
  // SeventeenFrames shows why: its 15 send frames stand before the receive frame R, which breaks
  // the rule on their order too, yet the count has to be told first.
  EXPECT_EQ(broken.front(), c.error);  // the rule of the case first; one change may break more
  // And the value travels: its export imports as the same file.
  ProjectModel again;
  // No list is passed this time: a broken rule must not turn into a failure when nobody asks for
  // it.
  ASSERT_TRUE(ImportProjectJson(ExportProjectJson(m, true), again, error)) << error;
  EXPECT_EQ(FileBytes(again), FileBytes(m));
}

INSTANTIATE_TEST_SUITE_P(Rules, ImportTakes, ::testing::ValuesIn(kRulesBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectJson, TheSmallProjectImports) {
  ProjectModel m;
  std::string error;
  ASSERT_TRUE(ImportProjectJson(kBase, m, error)) << error;
  const FrameDef& r = *m.groups[0].frames[0];
  // The five characters [STX] stand for one byte, hence the length 1 and the value 0x02 below. The
  // format follows from which field was given, as the JSON names none.
  EXPECT_EQ(r.segments[0].dataFormat, ASCII);  // given as ASCII only
  EXPECT_EQ(r.segments[0].length, 1);
  EXPECT_EQ(r.segments[0].data[0], 0x02);
  // This segment was given as "data" only, so it becomes HEX.
  EXPECT_EQ(m.groups[0].frames[1]->segments[0].dataFormat, HEX);
  // Equality, not a bit test: the two events that are listed but not enabled must leave their bits
  // clear.
  EXPECT_EQ(m.emailSettings.eventFlags, kEventRunToStop);
  EXPECT_EQ(m.addressBook[1].memberCount, 1);
  // The JSON gives no length for the text item; 7 is counted from "stopped".
  EXPECT_EQ(m.mailMessages[0]->items[0].length, 7);
}

}  // namespace
}  // namespace orna::cli
