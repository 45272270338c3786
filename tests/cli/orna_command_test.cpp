#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/project_json.h"
#include "cli/run_orna.h"
#include "model/model_fixtures.h"
#include "model/project_file.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FullProject;
using testing::OrnaRun;

class OrnaCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orna_cli_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  OrnaRun Orna(const std::vector<std::string>& args) const { return testing::RunOrna(args, dir_.string()); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string Read(const std::string& name) const { return testing::Slurp(Path(name)); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

struct UsageCase {
  std::vector<std::string> args;
  int status;
  const char* shows;  // in stdout for status 0, in stderr otherwise
};
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class Usage : public OrnaCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, ExitStatusAndText) {
  const UsageCase& c = GetParam();
  OrnaRun r = Orna(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.shows), std::string::npos) << r.out << r.err;
  if (c.status == 2) {
    EXPECT_TRUE(r.out.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Usage,
    ::testing::Values(UsageCase{{}, 2, "usage: orna COMMAND"},
                      UsageCase{{"--help"}, 0, "  resave    open a frame file"},
                      UsageCase{{"frobnicate"}, 2, "orna: unknown command frobnicate"},
                      UsageCase{{"info", "--help"}, 0, "usage: orna info FILE.ent"},
                      UsageCase{{"export", "--help"}, 0, "--include-password"},
                      UsageCase{{"import", "-h"}, 0, "usage: orna import IN.json -o FILE.ent"},
                      UsageCase{{"resave", "--help"}, 0, "usage: orna resave IN.ent OUT.ent"},
                      UsageCase{{"info"}, 2, "orna info: give one frame file"},
                      UsageCase{{"info", "a.ent", "b.ent"}, 2, "orna info: give one frame file"},
                      UsageCase{{"export", "a.ent", "--pretty"}, 2, "orna export: unknown option --pretty"},
                      UsageCase{{"export", "a.ent", "-o"}, 2, "orna export: option -o needs a value"},
                      UsageCase{{"import", "a.json"}, 2, "orna import: give the frame file to write with -o"},
                      UsageCase{{"resave", "a.ent"}, 2, "orna resave: give the file to open and the file to save"}));

TEST_F(OrnaCommand, InfoShowsTheMainWindowTexts) {
  ProjectModel m = testing::OneSendFrameProject(ORNA);
  FrameDef r = testing::MakeFrame("R1", RECEIVE,
                                  {testing::ConstSegment({0x41, 0x42}, ASCII), testing::LengthSegment(ARRAY, 0xFFFF)});
  SetText(r.responseFrameName, "S");
  SetText(r.area, "%MB100");
  InsertFrame(m.groups[0], 0, true, r);
  m.groups[0].frames[1]->immediateResponse = 1;
  Write("p.ent", FileBytes(m));
  OrnaRun run = Orna({"info", Path("p.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "File: " + Path("p.ent") +
                         "\n"
                         "Kind: ORNA (standard module)\n"
                         "Parameter block: 72 bytes\n"
                         "Frame block: 544 bytes\n"
                         "Groups: 1\n"
                         "\n"
                         "Group 1: G\n"
                         "  ASCII Conversion : none\n"
                         "  Receive:\n"
                         "    00 R1\n"
                         "      Receive, FFFF ,Immediate Response:S, Receiving Area:%MB100\n"
                         "      ASCII\t: AB\n"
                         "      ARRAY\t: FFFF\n"
                         "  Send:\n"
                         "    01 S\n"
                         "      Send, 2byte, Immediate Response Sending\n"
                         "      HEX\t: 0102\n");
  EXPECT_TRUE(run.err.empty());
}

TEST_F(OrnaCommand, InfoNeverShowsThePassword) {
  Write("v.ent", FileBytes(FullProject(VORNA)));
  OrnaRun run = Orna({"info", Path("v.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Kind: VORNA (fast module)"), std::string::npos);
  EXPECT_NE(run.out.find("Group 3: GAMMA"), std::string::npos);
  EXPECT_EQ(run.out.find("secret"), std::string::npos);
}

class PerKind : public OrnaCommand, public ::testing::WithParamInterface<ModuleKind> {};

TEST_P(PerKind, ResaveGivesTheFileBackByteForByte) {
  std::vector<uint8_t> file = FileBytes(FullProject(GetParam()));
  Write("in.ent", file);
  OrnaRun run = Orna({"resave", Path("in.ent"), Path("out.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("out.ent"), std::string(file.begin(), file.end()));
  run = Orna({"resave", Path("in.ent"), Path("in.ent")});  // over itself
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("in.ent"), std::string(file.begin(), file.end()));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.ent", "out.ent"}));
}

TEST_P(PerKind, ExportThenImportGivesTheIdenticalFile) {
  std::vector<uint8_t> file = FileBytes(FullProject(GetParam()));
  Write("in.ent", file);
  OrnaRun run = Orna({"export", Path("in.ent"), "--include-password", "-o", Path("p.json")});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Orna({"import", Path("p.json"), "-o", Path("back.ent")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("back.ent"), std::string(file.begin(), file.end()));
  OrnaRun toStdout = Orna({"export", Path("in.ent"), "--include-password"});
  EXPECT_EQ(toStdout.out, Read("p.json"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PerKind, ::testing::Values(ORNA, VORNA));

TEST_F(OrnaCommand, ExportLeavesThePasswordOutUnlessAsked) {
  Write("v.ent", FileBytes(FullProject(VORNA)));
  OrnaRun run = Orna({"export", Path("v.ent")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("secret"), std::string::npos);
  Write("v.json", run.out);
  ASSERT_EQ(Orna({"import", Path("v.json"), "-o", Path("w.ent")}).status, 0);
  ProjectModel back;
  testing::ScriptedMessages messages;
  ASSERT_EQ(OpenProjectFile(back, messages, nullptr, Path("w.ent")), 0);
  EXPECT_EQ(GetText(back.emailSettings.password), "");
  EXPECT_EQ(GetText(back.emailSettings.userId), "ann");
}

TEST_F(OrnaCommand, ImportErrorsNameThePathAndWriteNothing) {
  std::string json = cli::ExportProjectJson(FullProject(ORNA), false);
  json.replace(json.find("\"length\": 10"), 12, "\"length\": 0");
  Write("bad.json", json);
  OrnaRun run = Orna({"import", Path("bad.json"), "-o", Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna import: " + Path("bad.json") +
                         ": groups[0].frames[0].segments[2].length: must be 1..2048 or \"FFFF\"\n");
  EXPECT_FALSE(fs::exists(Path("out.ent")));
}

TEST_F(OrnaCommand, ATooLargeProjectIsRefusedByTheModel) {
  ProjectModel m = FullProject(ORNA);
  m.groups.clear();
  for (int g = 0; g < 20; ++g) {
    std::vector<FrameDef> frames;
    for (int k = 0; k < 16; ++k) {
      std::string name = "F" + std::to_string(k);
      frames.push_back(
          testing::MakeFrame(name, SEND, {testing::LengthSegment(ARRAY, 1), testing::LengthSegment(ARRAY, 1)}));
      frames.back().segments[2] = testing::LengthSegment(ARRAY, 1);
    }
    m.groups.push_back(testing::MakeGroup("G" + std::to_string(g), 1, frames));
  }
  Write("big.json", cli::ExportProjectJson(m, false));
  OrnaRun run = Orna({"import", Path("big.json"), "-o", Path("big.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Orna Editor: The project is too large for the module: the frame block would take 72600 bytes, at most "
            "65535 fit.\n");
  EXPECT_FALSE(fs::exists(Path("big.ent")));
}

struct Damaged {
  const char* name;
  void (*spoil)(std::vector<uint8_t>&);
  const char* err;  // with {} for the path
};
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

const Damaged kDamaged[] = {
    {"Checksum", [](std::vector<uint8_t>& b) { b.back() ^= 1; }, "Orna Editor: File CheckSum Error!\n"},
    {"ParaChecksum", [](std::vector<uint8_t>& b) { b[40] ^= 1; }, "Orna Editor: File[Para] CheckSum Error!\n"},
    {"Truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 7); }, "Orna Editor: This file is invalid!\n"},
    {"Version", [](std::vector<uint8_t>& b) { b[20] = 3; }, "Orna Editor: Different file version!\n"},
    {"NotAFrameFile", [](std::vector<uint8_t>& b) { b.assign(b.size(), 'x'); }, "Orna Editor: This file is invalid!\n"},
};

class DamagedFile : public OrnaCommand, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFile, FailsWithTheMessageAndWritesNothing) {
  std::vector<uint8_t> file = FileBytes(FullProject(VORNA));
  GetParam().spoil(file);
  Write("bad.ent", file);
  for (std::vector<std::string> args : {std::vector<std::string>{"resave", Path("bad.ent"), Path("out")},
                                        {"export", Path("bad.ent"), "-o", Path("out")},
                                        {"export", Path("bad.ent")},
                                        {"info", Path("bad.ent")}}) {
    OrnaRun run = Orna(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, GetParam().err) << args[0];
    EXPECT_TRUE(run.out.empty()) << args[0];
    EXPECT_EQ(Entries(), std::vector<std::string>{"bad.ent"}) << args[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrnaCommand, AMissingFileIsNamed) {
  OrnaRun run = Orna({"resave", Path("none.ent"), Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Open File: [" + Path("none.ent") + "] Can't Open File!\n");
  run = Orna({"import", Path("none.json"), "-o", Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna import: cannot read " + Path("none.json") + ": No such file or directory\n");
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace orna
