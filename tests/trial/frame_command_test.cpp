// `orna frame show` and `orna frame match` as a user runs them on a small frame
// file, a memory image and a capture.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "support/model_fixtures.h"
#include "support/process_runner.h"
#include "support/scratch_folder.h"
#include "trial/capture_bytes.h"
#include "trial/frame_trial.h"
#include "trial/trial_fixture.h"

namespace orna {
namespace {

using testing::Contains;
using testing::ProgramRun;

class OrnaFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectModel model;
    model.groups.push_back(testing::TrialGroup());
    project_ = Save("line.ent", testing::FileBytes(model));
  }
  std::string Save(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir_ / name;
  }
  ProgramRun Orna(std::vector<std::string> args) const {
    args.insert(args.begin() + 2, project_);
    return testing::RunOrna(args, dir_.path());
  }
  static QJsonObject Json(const ProgramRun& run) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  }

  testing::ScratchFolder dir_{"orna-frame"};
  std::string project_;
};

TEST_F(OrnaFrame, ShowGivesASendFramesTelegramFromAMemoryImage) {
  std::vector<uint8_t> memory(16);
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(0xA0 + i);
  const std::string image = Save("memory.bin", memory);
  ProgramRun run = Orna({"frame", "show", "--group", "LINE", "--frame", "STAT", "--memory", image, "--fill", "20"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Send frame STAT, 11 bytes\n"
            "02 53 AA AB AC AD AE 20 20 0D 0A\n"
            "    0  CONST 02 53\n"
            "    2  ARRAY AA AB AC  (%MB10)\n"
            "    5  ARRAY AD AE  (%MB13)\n"
            "    7  SKIP  20 20\n"
            "    9  CONST 0D 0A\n");

  // The rows `orna memory --json` prints go at their addresses.
  const std::string rows = dir_ / "memory.json";
  std::ofstream(rows) << R"({"slot": 1, "rows": [{"address": 8, "bytes": "0000B1B2B3B4B5B6", "text": "..."}]})";
  run = Orna({"frame", "show", "--group", "LINE", "--frame", "STAT", "--memory", rows, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  QJsonObject json = Json(run);
  EXPECT_EQ(json["bytes"].toString(),
            "0253B1B2B3B4B5"
            "0000"
            "0D0A");
  QJsonArray segments = json["segments"].toArray();
  ASSERT_EQ(segments.size(), 5);
  EXPECT_EQ(segments[2].toObject()["offset"].toInt(), 5);
  EXPECT_EQ(segments[2].toObject()["kind"].toObject()["name"].toString(), "array");
  EXPECT_EQ(segments[2].toObject()["area"].toString(), "%MB13");

  run = Orna({"frame", "show", "--group", "LINE", "--frame", "CMD"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Receive frame CMD\n"
            "02 57 .. .. .. .. .. 03\n"
            "    0  CONST 02 57\n"
            "    2  ARRAY 4 bytes -> %MB100\n"
            "    6  SKIP  1 byte\n"
            "    7  CONST 03\n"
            "Immediate response: ACK\n");

  run = Orna({"frame", "show", "--group", "LINE", "--frame", "READ", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  json = Json(run);
  EXPECT_EQ(json["pattern"].toString(), "02 52 *");
  EXPECT_TRUE(json["response"].isNull());
  segments = json["segments"].toArray();
  ASSERT_EQ(segments.size(), 2);
  EXPECT_EQ(segments[0].toObject()["bytes"].toString(), "0252");
  EXPECT_EQ(segments[1].toObject()["slot"].toInt(), 3);  // slot 2 is NONE
  EXPECT_EQ(segments[1].toObject()["offset"].toInt(), 2);
  EXPECT_TRUE(segments[1].toObject()["open"].toBool());
  EXPECT_FALSE(segments[1].toObject().contains("length"));
  EXPECT_EQ(segments[1].toObject()["area"].toString(), "%MB200");
}

// A receive frame with two ARRAY segments: each writes its own part of the area,
// the second where the first ends.
TEST_F(OrnaFrame, ShowGivesEachArrayOfAReceiveFrameItsOwnAddress) {
  ProjectModel model;
  model.groups.push_back(testing::TrialGroup());
  FrameDef two = testing::MakeFrame("TWO", RECEIVE,
                                    {testing::ConstSegment({0x02}), testing::LengthSegment(ARRAY, 4),
                                     testing::ConstSegment({0x2C}), testing::LengthSegment(ARRAY, 3),
                                     testing::ConstSegment({0x03})});
  SetText(two.area, "%MB100");
  model.groups[0].frames[9] = two;
  project_ = Save("two.ent", testing::FileBytes(model));
  ProgramRun run = Orna({"frame", "show", "--group", "LINE", "--frame", "TWO"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Receive frame TWO\n"
            "02 .. .. .. .. 2C .. .. .. 03\n"
            "    0  CONST 02\n"
            "    1  ARRAY 4 bytes -> %MB100\n"
            "    5  CONST 2C\n"
            "    6  ARRAY 3 bytes -> %MB104\n"
            "    9  CONST 03\n");
}

TEST_F(OrnaFrame, MatchNamesEachTelegramsFrameWritesAndResponse) {
  ProgramRun run =
      Orna({"frame", "match", "--group", "LINE", "--hex", "0257112233449903", "0252ABCDEF", "0999", "--json"});
  // One telegram without a frame makes the whole run exit with 1, yet the output still lists all
  // three telegrams.
  EXPECT_EQ(run.status, 1) << run.err;  // the third matches no frame
  QJsonArray telegrams = Json(run)["telegrams"].toArray();
  ASSERT_EQ(telegrams.size(), 3);
  QJsonObject first = telegrams[0].toObject();
  EXPECT_EQ(first["index"].toInt(), 1);
  EXPECT_EQ(first["frame"].toString(), "CMD");
  EXPECT_EQ(first["writes"].toArray()[0].toObject()["area"].toString(), "%MB100");
  // 99 sits in the SKIP byte of CMD, so it is matched but not written.
  EXPECT_EQ(first["writes"].toArray()[0].toObject()["bytes"].toString(), "11223344");
  EXPECT_EQ(first["response"].toObject()["frame"].toString(), "ACK");
  // ACK reads its two bytes from %MB100, where CMD has just written 11 22. Its SKIP byte is 00 by
  // default, which gives 06 | 11 22 | 00 | 03.
  EXPECT_EQ(first["response"].toObject()["bytes"].toString(), "0611220003");
  QJsonObject second = telegrams[1].toObject();
  EXPECT_EQ(second["frame"].toString(), "READ");
  EXPECT_EQ(second["writes"].toArray()[0].toObject()["area"].toString(), "%MB200");
  EXPECT_TRUE(second["response"].isNull());
  // A telegram that fits no frame keeps its place in the list, with a null frame and no writes, so
  // results can be paired with the input by position.
  EXPECT_TRUE(telegrams[2].toObject()["frame"].isNull());
  EXPECT_TRUE(telegrams[2].toObject()["writes"].toArray().isEmpty());

  run = Orna({"frame", "match", "--group", "LINE", "--hex", "0257112233449903"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1  02 57 11 22 33 44 99 03\n"
            "    CMD\n"
            "    %MB100 <- 11 22 33 44\n"
            "    response ACK: 06 11 22 00 03\n");
}

TEST_F(OrnaFrame, MatchTakesTheDatagramsOfACapture) {
  // The same two datagrams are expected from both capture formats. An ASSERT that fails on the
  // first file ends the test before the second is tried.
  for (const auto& [name, hex] : {std::pair{"two.pcap", testing::PcapHex()}, {"two.pcapng", testing::PcapngHex()}}) {
    const std::string capture = Save(name, *ParseHexText(hex));
    ProgramRun run = Orna({"frame", "match", "--group", "LINE", "--capture", capture, "--port", "10000", "--json"});
    ASSERT_EQ(run.status, 0) << name << run.err;
    QJsonArray telegrams = Json(run)["telegrams"].toArray();
    ASSERT_EQ(telegrams.size(), 2) << name;
    EXPECT_EQ(telegrams[0].toObject()["frame"].toString(), "CMD");
    EXPECT_EQ(telegrams[1].toObject()["frame"].toString(), "READ");
    EXPECT_EQ(telegrams[1].toObject()["writes"].toArray()[0].toObject()["bytes"].toString(), "ABCDEF");
  }
}

// A captured telegram says when it was taken and between which ends; --filter keeps
// what a capture filter takes; --hex given again, or with commas, adds telegrams.
TEST_F(OrnaFrame, CapturedTelegramsCarryTheirTimeAndEndsAndAFilterChoosesThem) {
  std::string hex = testing::PcapHex();
  const std::string record = "00000000 00000000 3C000000 3C000000";
  hex.replace(hex.find(record), record.size(), "00105E5F 90D00300 3C000000 3C000000");  // 1600000000.25
  const std::string capture = Save("timed.pcap", *ParseHexText(hex));
  ProgramRun run = Orna({"frame", "match", "--group", "LINE", "--capture", capture, "--filter", "udp dst port 10000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "1 (packet 1, 12:26:40.250000 UTC udp 127.0.0.1:5000 -> 127.0.0.1:10000)  02 57"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "2 (packet 3, 00:00:00.000000 UTC udp 127.0.0.1:5000 -> 127.0.0.1:10000)")) << run.out;
  run = Orna({"frame", "match", "--group", "LINE", "--capture", capture, "--filter", "udp dst port 10000", "--json"});
  QJsonObject first = Json(run)["telegrams"].toArray()[0].toObject();
  EXPECT_EQ(first["time"].toDouble(), 1600000000.25);
  EXPECT_EQ(first["transport"].toString(), "udp");
  EXPECT_EQ(first["source"].toObject()["address"].toString(), "127.0.0.1");
  EXPECT_EQ(first["source"].toObject()["port"].toInt(), 5000);
  EXPECT_EQ(first["destination"].toObject()["port"].toInt(), 10000);
  run = Orna({"frame", "match", "--group", "LINE", "--capture", capture, "--filter", "udp src port 10000"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "that the filter keeps")) << run.err;

  run = Orna({"frame", "match", "--group", "LINE", "--hex", "0257112233449903", "--hex", "0252ABCDEF,0999", "--json"});
  QJsonArray telegrams = Json(run)["telegrams"].toArray();
  ASSERT_EQ(telegrams.size(), 3);
  EXPECT_EQ(telegrams[1].toObject()["frame"].toString(), "READ");
  EXPECT_TRUE(telegrams[2].toObject()["frame"].isNull());
}

TEST_F(OrnaFrame, TroubleAndBadUsageExitWithTwo) {
  const std::string garbage = Save("garbage.pcap", {1, 2, 3, 4, 5, 6, 7, 8});
  const std::string capture = Save("two.pcap", *ParseHexText(testing::PcapHex()));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"frame", "match", "--group", "NOPE", "--hex", "02"}, 2, "no group NOPE"},
      {{"frame", "match", "--group", "LINE", "--hex", "0G"}, 2, "not a telegram in hex: 0G"},
      {{"frame", "match", "--group", "LINE", "--capture", garbage}, 2, "garbage.pcap: "},
      {{"frame", "match", "--group", "LINE", "--capture", capture, "--port", "5001"},
       2,
       "no UDP or TCP payload that the filter keeps"},
      {{"frame", "match", "--group", "LINE", "--capture", capture, "--filter", "udp and"}, 2, "the filter udp and: "},
      {{"frame", "match", "--group", "LINE", "--hex", "02", "--filter", "udp"}, 2, "--filter goes with --capture"},
      {{"frame", "match", "--group", "LINE"}, 2, "--hex HEX... or --capture FILE"},
      {{"frame", "match", "--group", "LINE", "--hex", "02", "--capture", garbage}, 2, "--hex HEX... or --capture"},
      {{"frame", "show", "--group", "LINE", "--frame", "NOPE"}, 1, "no frame NOPE"},
      {{"frame", "show", "--group", "LINE", "--frame", "STAT", "--fill", "100"}, 1, "--fill: invalid value '100'"},
      {{"frame", "show", "--group", "LINE", "--frame", "STAT", "--length", "3"}, 1, "is 11 bytes long"},
      {{"frame", "show", "--group", "LINE", "--frame", "STAT", "--memory", dir_ / "none.bin"}, 1, "cannot open"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Orna(c.args);
    EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

}  // namespace
}  // namespace orna
