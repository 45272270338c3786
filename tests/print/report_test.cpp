#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/about_text.h"
#include "print/report.h"
#include "support/project_builders.h"

namespace orna {
namespace {

using testing::kSamplePassword;
using testing::SmallProject;

// The document as lines: headings and texts as they are, each table row (the
// header row too) as its cells joined by " | ".
std::vector<std::string> Lines(const ReportDocument& doc) {
  std::vector<std::string> lines;
  auto row = [&lines](const std::vector<std::string>& cells) {
    std::string line;
    // The separator goes before each cell but the first, so an empty last cell still leaves " | "
    // at the end, as in the USR line of the address book.
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? " | " : "") + cells[i];
    lines.push_back(line);
  };
  for (const ReportBlock& b : doc.blocks) {
    if (b.kind != ReportBlockKind::TABLE) {
      lines.push_back(b.text);
      continue;
    }
    if (!b.table.header.empty()) row(b.table.header);
    for (const auto& r : b.table.rows) row(r);
  }
  return lines;
}

// The length 12 of the receive frame is its 4 constant bytes plus the array's 8. In the send frame
// one segment runs to the end, so the total reads FFFF instead of a sum, and the empty segment
// slot leaves no line.
const std::vector<std::string> kGroupLines = {
    "Group : Line1",
    "ASCII Conversion : set",
    "Receive :",
    "00 Req",
    "Receive, 12byte ,Immediate Response:Ans, Receiving Area:%MB100",
    "HEX | 0102ABCD",
    "ARRAY | 8 byte",
    "Send :",
    "01 Ans",
    "Send, FFFF, Immediate Response Sending, Sending Area:%MB200",
    "ASCII | OK[CR]",
    "SKIP | FFFF",
};

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The sample sets a DNS server too, so its absence here shows that the module kind leaves it out,
// not a missing value.
TEST(ProjectReport, StandardModuleShowsParametersAndFramesButNoMailData) {
  // The sample carries e-mail data; a standard module has no use for it.
  std::vector<std::string> expected = Concat({
      {"Orna Editor[plant.ent]", "LINK : ORNA", "Basic Parameters", "PLC Type | TR-B", "IP Address | 192.168.0.1",
       "Subnet Mask | 255.255.255.0", "Gateway | 0.0.0.0", "HS Station No | 0", "Retry Limit | 2", "Connection No | 12",
       "TTL | 50", "Connection Waiting Time-Out | 20", "Disconnection Waiting Time-Out | 10", "Rx Waiting Time-Out | 9",
       "Media | 10B-T"},
      kGroupLines,
  });
  EXPECT_EQ(Lines(BuildReport(SmallProject(ORNA))), expected);
}

// The user name and mail address are stored with quotes and angle brackets; the settings table
// drops them, the address book keeps them.
TEST(ProjectReport, FastModuleAddsDnsLinkModeAndMailDataWithoutThePassword) {
  std::vector<std::string> expected = Concat({
      {"Orna Editor[plant.ent]", "LINK : VORNA", "Basic Parameters", "PLC Type | TR-B", "IP Address | 192.168.0.1",
       "Subnet Mask | 255.255.255.0", "Gateway | 0.0.0.0", "DNS Server | 8.8.4.4", "HS Station No | 0",
       "Retry Limit | 2", "Connection No | 12", "TTL | 50", "Connection Waiting Time-Out | 20",
       "Disconnection Waiting Time-Out | 10", "Rx Waiting Time-Out | 9", "Media | 100M/FULL",
       "HS Link Mode | Extended Mode(200 WORD)"},
      kGroupLines,
      {"E-Mail", "Use E-Mail | OFF", "User Name | Ann", "Mail Address | ann@plant.example", "POP3 Server | 0.0.0.0",
       "SMTP Server | 0.0.0.0", "User ID | ann01", "Read Interval | 15 min", "Event Scan Time | 30 sec",
       "RUN=>STOP | OFF", "STOP=>RUN | ON  Address 7  Message 5", "ERROR | OFF"},
      // Only occupied entries; a group lists its members by entry number.
      {"Address Book", "Entry | Member", "003  USR  \"Bob\"  <bob@plant.example> | ", "009  GRP  Shift | 003, 017"},
      // The line-end mark of an item is printed as a pilcrow.
      {"E-Mail Message List", "005  Line stopped", "Stop at \xB6", "MB[20]"},
  });
  std::vector<std::string> lines = Lines(BuildReport(SmallProject(VORNA)));
  EXPECT_EQ(lines, expected);
  // Names the very line that holds the password, and still guards it when the expected list above
  // is edited.
  for (const std::string& line : lines) EXPECT_EQ(line.find(kSamplePassword), std::string::npos) << line;
}

TEST(ProjectReport, EmptyProjectAndFramesOutOfOrder) {
  ProjectModel empty;
  empty.moduleKind = VORNA;
  std::vector<std::string> lines = Lines(BuildReport(empty));
  EXPECT_EQ(lines.front(), "Orna Editor[NONAME]");
  // Empty mail lists say so instead of leaving a bare heading.
  std::vector<std::string> tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Address Book", "none", "E-Mail Message List", "none"}));

  // A damaged file may hold a send frame before a receive frame: both are printed.
  ProjectModel odd;
  // A conversion value of 1 prints as "none", where the sample's 2 prints as "set".
  FrameGroup g = testing::MakeGroup("G", 1);
  g.frames[0] = testing::MakeFrame("S", SEND);
  g.frames[1] = testing::MakeFrame("R", RECEIVE);
  odd.groups.push_back(g);
  lines = Lines(BuildReport(odd));
  // Receive frames come first whatever their slots, and the number is the slot: "R" in slot 1
  // prints as 01 ahead of "S" as 00.
  std::vector<std::string> groupPart(lines.end() - 8, lines.end());
  EXPECT_EQ(groupPart, (std::vector<std::string>{"Group : G", "ASCII Conversion : none", "Receive :", "01 R",
                                                 "Receive, 0byte", "Send :", "00 S", "Send, 0byte"}));
}

TEST(AboutText, TheDateHasNoLeadingZeros) {
  EXPECT_EQ(FormatReleaseDateText(2026, 1, 5), "2026.1.5");
  EXPECT_EQ(FormatReleaseDateText(2026, 12, 22), "2026.12.22");
}

}  // namespace
}  // namespace orna
