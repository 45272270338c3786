// The plant list as spreadsheets save it, and the faults a list can hold, each
// named by its row and column.
#include <gtest/gtest.h>

#include <string>

#include "plant/plant_list.h"

namespace orna {
namespace {

std::string Errors(const PlantListParse& parse) {
  std::string out;
  for (const PlantListError& e : parse.errors) out += FormatPlantListError(e) + "\n";
  return out;
}

TEST(PlantList, ReadsWhatSpreadsheetsSave) {
  // A comma-decimal locale's export: BOM, semicolons, CRLF, quoted fields with the
  // separator, a doubled quote and a line break inside, columns in any order and case,
  // an extra column, trailing empty rows.
  const std::string text =
      "\xEF\xBB\xBF"
      "Slot;Name;PORT;Project;cpu;Line;Notes;Asset\r\n"
      "3;Press 1;COM2;press1.ent;;Hall A;\"said \"\"ok\"\"; checked\r\nby Ana\";A-17\r\n"
      " 12 ;Mixer;tcp://10.0.0.5:4001;sub/mixer.ent;b;;;\r\n"
      ";;;;;;;\r\n";
  PlantListParse parse = ParsePlantList(text);
  ASSERT_TRUE(parse.Ok()) << Errors(parse);
  ASSERT_EQ(parse.list.modules.size(), 2u);
  const PlantModule& press = parse.list.modules[0];
  EXPECT_EQ(press.row, 2);
  EXPECT_EQ(press.name, "Press 1");
  EXPECT_EQ(press.port, "COM2");
  EXPECT_EQ(press.cpu, 0);
  EXPECT_EQ(press.slot, 3);
  EXPECT_EQ(press.project, "press1.ent");
  EXPECT_EQ(press.line, "Hall A");
  EXPECT_EQ(press.notes, "said \"ok\"; checked\r\nby Ana");
  ASSERT_EQ(press.other.size(), 1u);
  EXPECT_EQ(press.other[0], (std::pair<std::string, std::string>{"Asset", "A-17"}));
  const PlantModule& mixer = parse.list.modules[1];
  EXPECT_EQ(mixer.row, 3);  // a line break inside a cell keeps the row one row, as the spreadsheet shows it
  EXPECT_EQ(mixer.slot, 12);
  EXPECT_EQ(mixer.cpu, 2);

  // The same list as a comma file with LF endings and no BOM.
  PlantListParse plain = ParsePlantList("name,port,slot,project\nPress 1,/dev/ttyUSB0,0,p.ent\n");
  ASSERT_TRUE(plain.Ok()) << Errors(plain);
  EXPECT_EQ(plain.list.modules[0].port, "/dev/ttyUSB0");
}

TEST(PlantList, EachFaultNamesItsRowAndColumn) {
  const std::string header = "name,port,cpu,slot,project\n";
  struct Case {
    std::string rows;
    std::string error;
  } cases[] = {
      {"A,COM1,,1,a.ent\nA,COM2,,1,a.ent\n", "row 3, column name: the name \"A\" is already that of row 2\n"},
      {"A,COM1,,1,a.ent\na,COM2,,1,a.ent\n", "row 3, column name: the name \"a\" is already that of row 2\n"},
      {"../x,COM1,,1,a.ent\n", "row 2, column name: the name holds one of"},
      {",COM1,,1,a.ent\n", "row 2, column name: the name is empty\n"},
      {"A,COM1,,4,a.ent\nB,com1,single,4,b.ent\n",
       "row 3, column slot: slot 4 on COM1 (CPU single) is already that of row 2\n"},
      {"A,tcp://h:4001,,4,a.ent\nB,rfc2217://H:4001,,4,b.ent\n", "row 3, column slot: slot 4 on rfc2217://H:4001"},
      {"A,COM9,,1,a.ent\n", "row 2, column port: unknown port \"COM9\""},
      {"A,tcp://h:99999,,1,a.ent\n", "row 2, column port: "},
      {"A,,,1,a.ent\n", "row 2, column port: the port is empty\n"},
      {"A,COM1,c,1,a.ent\n", "row 2, column cpu: the CPU is single, a or b\n"},
      {"A,COM1,,56,a.ent\n", "row 2, column slot: the slot is a number from 0 to 55\n"},
      {"A,COM1,,x,a.ent\n", "row 2, column slot: the slot is a number from 0 to 55\n"},
      {"A,COM1,,1,\n", "row 2, column project: the project is empty\n"},
      {"A,COM1,,1,a.ent,extra\n", "row 2: the row has more fields than the header has columns\n"},
      {"A,COM1,,1,\"a.ent\n", "row 2: a quoted field is not closed\n"},
      {"A,COM1,,1,\"a\"b.ent\n", "row 2: text follows a closing quote\n"},
      {"A,COM1,,1,a.ent\nB,COM1,,2,\xC3(.ent\n", "row 3: the text is not UTF-8"},
      {"A\x01,COM1,,1,a.ent\n", "row 2, column name: the field holds a control character\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    PlantListParse parse = ParsePlantList(header + c.rows);
    EXPECT_EQ(Errors(parse).substr(0, c.error.size()), c.error) << Errors(parse);
  }
  // The modules of sound rows stay in the list.
  EXPECT_EQ(ParsePlantList(header + "A,COM1,,1,a.ent\nA,COM2,,1,a.ent\n").list.modules.size(), 1u);
}

TEST(PlantList, TheHeaderMustNameTheColumns) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "row 1: the list is empty: it needs a header row naming the columns\n"},
      {"name,port,project\nA,COM1,a.ent\n", "row 1, column slot: the header row has no such column\n"},
      {"name,port,slot,project,Name\n", "row 1, column Name: the column is named twice\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Errors(ParsePlantList(c.text)), c.error);
  }
}

TEST(PlantList, WhatAFileCanMakeItKeepIsBounded) {
  EXPECT_EQ(Errors(ParsePlantList("name,port,slot,project\nA,COM1,1," + std::string(5000, 'p') + "\n")),
            "row 2: a field is longer than 4096 bytes\n");
  std::string wide = "name,port,slot,project";
  for (int i = 0; i < 70; ++i) wide += ",c" + std::to_string(i);
  EXPECT_EQ(Errors(ParsePlantList(wide + "\n")), "row 1: more than 64 columns\n");
  std::string many = "name,port,slot,project\n";
  for (int i = 0; i < 300; ++i) many += ",COM1,1,a.ent\n";
  PlantListParse parse = ParsePlantList(many);
  EXPECT_EQ(parse.errors.size(), kMaxPlantListErrors);
  EXPECT_EQ(parse.moreErrors, 300 - kMaxPlantListErrors + 299u);  // empty names, then slot 1 taken again
}

TEST(PlantList, PortKeysNameTheLineWhateverTheSpelling) {
  EXPECT_EQ(PortKey("COM3"), PortKey("com3"));
  EXPECT_EQ(PortKey("tcp://Plc.Local:4001"), PortKey("rfc2217://plc.local:4001"));
  EXPECT_NE(PortKey("tcp://h:4001"), PortKey("tcp://h:4002"));
  EXPECT_NE(PortKey("/dev/ttyUSB0"), PortKey("/dev/ttyusb0"));
}

}  // namespace
}  // namespace orna
