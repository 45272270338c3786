#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cli/project_json.h"
#include "model/project_file.h"
#include "orna_version.h"
#include "support/model_fixtures.h"
#include "support/process_runner.h"
#include "support/project_builders.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FullProject;
using testing::ProgramRun;

// The base of the plain tests and of the parameterized suites below. The leading :: in ::testing
// is needed, because inside namespace orna a plain testing means orna::testing, the project's own
// helpers.
class OrnaCommand : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ / name; }
  ProgramRun Orna(const std::vector<std::string>& args) const { return testing::RunOrna(args, dir_.path()); }
  void Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // command is run on them. Binary mode keeps them unchanged.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string Read(const std::string& name) const { return testing::ReadText(Path(name)); }
  // Names everything in the scratch folder. The list is sorted because directory_iterator promises
  // no order, and tests compare it whole, so that a leftover temporary file or an unwanted output
  // makes them fail.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::ScratchFolder dir_{"orna-cli"};
};

// One command line with its expected result. The text in shows need only occur somewhere in the
// stream, so a case can pin one message without repeating the whole help.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  const char* shows;  // in stdout for status 0, in stderr otherwise
};
// GoogleTest finds this overload through the argument's type and prints a failing case as its
// command words instead of raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class Usage : public OrnaCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, ExitStatusAndText) {
  const UsageCase& c = GetParam();
  ProgramRun r = Orna(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  // Both streams are printed on failure, since a message that went to the wrong one is a likely
  // cause.
  EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.shows), std::string::npos) << r.out << r.err;
  if (c.status == 2) {
    EXPECT_TRUE(r.out.empty());
  }
}

// A port in the scratch folder that nothing opens: a usage error must come before
// the port is touched (status 1, "Can't open port", would show it was).
const std::string kNoPort = "./orna-cli-no-port";

INSTANTIATE_TEST_SUITE_P(
    Commands, Usage,
    ::testing::Values(
        UsageCase{{}, 2, "orna: no command given\nUsage: orna COMMAND"},
        UsageCase{{"--help"}, 0, "  resave    open a frame file"},
        UsageCase{{"help"}, 0, "\nCommands:\n  info      show what a frame file holds\n"},
        UsageCase{{"frobnicate"}, 2, "orna: unknown command frobnicate\nTry 'orna --help'"},
        UsageCase{{"exprot", "a.ent"}, 2, "orna: unknown command exprot\nDid you mean 'orna export'?\n"},
        UsageCase{{"help", "rmote"}, 2, "Did you mean 'orna remote'?"},
        UsageCase{{"--output=x", "info"}, 2, "orna: unknown option --output=x"},
        UsageCase{{"info", "--help"}, 0, "Usage: orna info [OPTIONS] FILE.ent\n"},
        UsageCase{{"import", "-h"}, 0, "Usage: orna import [OPTIONS] IN.json -o FILE.ent\n"},
        UsageCase{{"info"}, 2, "orna info: give one frame file (see 'orna info --help')\n"},
        UsageCase{{"info", "a.ent", "b.ent"}, 2, "orna info: give one frame file"},
        UsageCase{{"export", "a.ent", "--pretty"}, 2, "orna export: unknown option --pretty (see"},
        UsageCase{{"export", "a.ent", "-x"}, 2, "orna export: unknown option -x (see"},
        UsageCase{{"export", "a.ent", "-o"}, 2, "orna export: missing value after '-o' (see"},
        UsageCase{{"export", "a.ent", "-o", "x", "--output=y"}, 2, "orna export: option --output given more than once"},
        UsageCase{{"export", "a.ent", "--include-password=no"}, 2, "unexpected value after '--include-password'"},
        UsageCase{{"import", "a.json"}, 2, "orna import: give the frame file to write with -o"},
        UsageCase{{"resave", "a.ent"}, 2, "orna resave: give the file to open and the file to save"},
        UsageCase{{"report", "a.ent"}, 2, "orna report: no output file given"},
        // The online commands check every word before a port is opened.
        UsageCase{{"memory", "--port", kNoPort, "--port", kNoPort, "--slot", "0", "--address", "0"},
                  2,
                  "orna memory: option --port given more than once"},
        UsageCase{
            {"memory", "--port", kNoPort, "--slot", "0", "--address", "000012345"}, 2, "--address: invalid value"},
        UsageCase{{"memory", "--port", kNoPort, "--slot", "0", "--address", "10000"}, 2, "--address: invalid value"},
        UsageCase{{"memory", "--port", kNoPort, "--slot", "0", "--address", "0x1G"}, 2, "--address: invalid value"},
        UsageCase{{"memory", "--port", kNoPort, "--slot", "0"}, 2, "memory needs --address HEX"},
        UsageCase{{"remote", "write", "--port", kNoPort, "--json"}, 2, "--json is for remote read"},
        UsageCase{{"write", "--port", kNoPort, "--slot", "1", "--what", "all", "a.ent", "--cpu=c"},
                  2,
                  "orna write: --cpu: invalid value 'c' (allowed: single, a, b)"}));

// The expected text is built from the version header, so a new version number needs no change
// here. The comparison is exact, so the output must be this one line.
TEST_F(OrnaCommand, VersionLine) {
  for (const char* option : {"-V", "--version"}) {
    ProgramRun run = Orna({option});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("orna (Orna Editor) ") + build::kVersionText + "\n");
    EXPECT_TRUE(run.err.empty());
  }
}

// Each command has a help text of its own, the same by `orna CMD --help` and `orna
// help CMD`, in the layout that man pages are made from.
TEST_F(OrnaCommand, EveryCommandHasItsOwnHelp) {
  // An option line is two spaces, a short form such as "-q, " or four blanks in its place, the
  // long name, an optional =VALUE, then at least two spaces before the description. A line that
  // matches neither this nor the continuation pattern, which wants an indent of ten or more, fails
  // the test.
  const std::regex optionLine(R"(  (-[a-zA-Z], |    )--[a-z-]+(=[A-Za-z.]+)?  +\S.*)");
  const std::regex continuation(R"( {10,}\S.*)");
  std::set<std::string> texts;
  for (const char* name : {"info", "export", "import", "resave", "write", "read", "memory", "remote", "report"}) {
    ProgramRun run = Orna({name, "--help"});
    ASSERT_EQ(run.status, 0) << name;
    EXPECT_EQ(Orna({"help", name}).out, run.out) << name;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(run.out.rfind(std::string("Usage: orna ") + name + " ", 0), 0u) << run.out;
    // This has to stop the test when the text is empty, because back() on an empty string is
    // undefined.
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n') << name;
    // The set drops duplicates, so its final size of 9 proves that no two of the nine commands
    // share a help text.
    texts.insert(run.out);

    size_t options = run.out.find("\nOptions:\n");
    ASSERT_NE(options, std::string::npos) << name;
    // "\nOptions:\n" is 10 characters long, so the rest starts with the first option line.
    std::istringstream lines(run.out.substr(options + 10));
    int seen = 0;
    // Reads up to the first blank line or the end of the text, so sections after the options are
    // not held to this layout.
    for (std::string line; std::getline(lines, line) && !line.empty(); ++seen)
      EXPECT_TRUE(std::regex_match(line, optionLine) || std::regex_match(line, continuation)) << name << ": " << line;
    EXPECT_GE(seen, 2) << name;  // --quiet and --help at least
    EXPECT_NE(run.out.find("  -q, --quiet  "), std::string::npos) << name;
  }
  EXPECT_EQ(texts.size(), 9u);
}

// Every command that takes a port names each form of it in its help.
TEST_F(OrnaCommand, EveryPortHelpNamesThePortForms) {
  for (const char* name : {"write", "read", "verify", "memory", "scan", "remote"}) {
    // The status is not checked here, but a command without help would fail in the inner loop, as
    // none of the port forms would be found.
    const std::string help = Orna({name, "--help"}).out;
    for (const char* form : {"COM1..COM8", "Orna32.ini", "/dev/ttyUSB0", "tcp://HOST:PORT", "rfc2217://HOST:PORT"})
      EXPECT_NE(help.find(form), std::string::npos) << name << ": " << form << "\n" << help;
  }
}

// One receive frame with a response and an area, one send frame.
ProjectModel TwoFrameProject() {
  // Starts from a project whose one frame sends, and puts the receive frame R1 before it. R1 names
  // S as its response, which gives the info tests a text for both directions and for the link
  // between them.
  ProjectModel m = testing::OneSendFrameProject(ORNA);
  FrameDef r = testing::MakeFrame("R1", RECEIVE,
                                  {testing::ConstSegment({0x41, 0x42}, ASCII), testing::LengthSegment(ARRAY, 0xFFFF)});
  SetText(r.responseFrameName, "S");
  SetText(r.area, "%MB100");
  InsertFrame(m.groups[0], 0, true, r);
  // This must come after the insertion: only then does the send frame S stand at index 1. It
  // accounts for "Immediate Response Sending" in the expected texts.
  m.groups[0].frames[1]->immediateResponse = 1;
  return m;
}

// Compares the whole output, so spacing, tabs and line order are fixed too. The constant bytes
// 0x41 0x42 come out as AB, and the array length 0xFFFF as FFFF. The send frame counts 2byte for
// its one segment 0102.
TEST_F(OrnaCommand, InfoShowsTheMainWindowTexts) {
  Write("p.ent", FileBytes(TwoFrameProject()));
  ProgramRun run = Orna({"info", Path("p.ent")});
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

// The JSON holds values, not the window's texts: coded fields carry a name and the raw number.
TEST_F(OrnaCommand, InfoAsJsonGivesTheValuesOfEachGroupFrameAndSegment) {
  Write("p.ent", FileBytes(TwoFrameProject()));
  ProgramRun run = Orna({"info", "--json", Path("p.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "{\n"
      "  \"formatVersion\": 1,\n"
      "  \"file\": \"" +
          Path("p.ent") +
          "\",\n"
          "  \"kind\": {\n    \"name\": \"orna\",\n    \"value\": 0\n  },\n"
          "  \"parameterBlockBytes\": 72,\n"
          "  \"frameBlockBytes\": 544,\n"
          "  \"groups\": [\n"
          "    {\n"
          "      \"number\": 1,\n"
          "      \"name\": \"G\",\n"
          "      \"asciiConversion\": {\n        \"name\": \"none\",\n        \"value\": 1\n      },\n"
          "      \"frames\": [\n"
          "        {\n"
          "          \"slot\": 0,\n"
          "          \"direction\": {\n            \"name\": \"receive\",\n            \"value\": 2\n          },\n"
          "          \"name\": \"R1\",\n"
          "          \"open\": true,\n"
          "          \"area\": \"%MB100\",\n"
          "          \"responseFrame\": \"S\",\n"
          "          \"segments\": [\n"
          "            {\n"
          "              \"slot\": 1,\n"
          "              \"kind\": {\n                \"name\": \"const\",\n                \"value\": 1\n             "
          " },\n"
          "              \"format\": {\n                \"name\": \"ascii\",\n                \"value\": 2\n           "
          "   },\n"
          "              \"length\": 2,\n"
          "              \"bytes\": \"4142\",\n"
          "              \"text\": \"AB\"\n"
          "            },\n"
          "            {\n"
          "              \"slot\": 2,\n"
          "              \"kind\": {\n                \"name\": \"array\",\n                \"value\": 2\n             "
          " },\n"
          "              \"open\": true\n"
          "            }\n"
          "          ]\n"
          "        },\n"
          "        {\n"
          "          \"slot\": 1,\n"
          "          \"direction\": {\n            \"name\": \"send\",\n            \"value\": 1\n          },\n"
          "          \"name\": \"S\",\n"
          "          \"length\": 2,\n"
          "          \"area\": \"\",\n"
          "          \"immediateResponse\": true,\n"
          "          \"segments\": [\n"
          "            {\n"
          "              \"slot\": 1,\n"
          "              \"kind\": {\n                \"name\": \"const\",\n                \"value\": 1\n             "
          " },\n"
          "              \"format\": {\n                \"name\": \"hex\",\n                \"value\": 1\n             "
          " },\n"
          "              \"length\": 2,\n"
          "              \"bytes\": \"0102\"\n"
          "            }\n"
          "          ]\n"
          "        }\n"
          "      ]\n"
          "    }\n"
          "  ]\n"
          "}\n");
  EXPECT_TRUE(run.err.empty());
}

// -o FILE, -oFILE, --output FILE and --output=FILE are one option.
TEST_F(OrnaCommand, OptionValuesInEveryForm) {
  Write("in.ent", FileBytes(FullProject(ORNA)));
  // The export to standard output is the reference: each accepted form must write exactly these
  // bytes to its file and leave standard output empty.
  const std::string expected = Orna({"export", Path("in.ent")}).out;
  ASSERT_FALSE(expected.empty());
  const std::vector<std::vector<std::string>> forms = {{"-o", Path("a.json")},
                                                       {"-o" + Path("b.json")},
                                                       {"--output", Path("c.json")},
                                                       {"--output=" + Path("d.json")},
                                                       {"--", Path("in.ent"), "-o", Path("e.json")}};
  for (const auto& form : forms) {
    std::vector<std::string> args{"export"};
    // The last form brings its own input name after "--", so it must not be added here. That
    // command line becomes export with three file names, in.ent, -o and e.json, which is a usage
    // error. This is why e.json is missing from the final comparison.
    if (form[0] != "--") args.push_back(Path("in.ent"));
    args.insert(args.end(), form.begin(), form.end());
    ProgramRun run = Orna(args);
    if (form[0] == "--") {  // after "--", "-o" is a file name
      EXPECT_EQ(run.status, 2) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 0) << form[0] << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << form[0];
  }
  for (const char* name : {"a.json", "b.json", "c.json", "d.json"}) EXPECT_EQ(Read(name), expected) << name;
}

TEST_F(OrnaCommand, InfoNeverShowsThePassword) {
  Write("v.ent", FileBytes(FullProject(VORNA)));
  ProgramRun run = Orna({"info", Path("v.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Finding the kind and the third group proves that the file was really read and shown, so the
  // missing word below is not just the result of empty output.
  EXPECT_NE(run.out.find("Kind: VORNA (fast module)"), std::string::npos);
  EXPECT_NE(run.out.find("Group 3: GAMMA"), std::string::npos);
  EXPECT_EQ(run.out.find("secret"), std::string::npos);
}

// Runs each of its tests once for ORNA and once for VORNA, with the module kind as the parameter.
class PerKind : public OrnaCommand, public ::testing::WithParamInterface<ModuleKind> {};

TEST_P(PerKind, ResaveGivesTheFileBackByteForByte) {
  std::vector<uint8_t> file = FileBytes(FullProject(GetParam()));
  Write("in.ent", file);
  ProgramRun run = Orna({"resave", Path("in.ent"), Path("out.ent")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("out.ent"), std::string(file.begin(), file.end()));
  // Here input and output are the same file, so the contents must be read completely before they
  // are replaced. The entry list afterwards shows that neither run left a temporary or backup
  // file.
  run = Orna({"resave", Path("in.ent"), Path("in.ent")});  // over itself
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("in.ent"), std::string(file.begin(), file.end()));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"in.ent", "out.ent"}));
}

TEST_P(PerKind, ExportThenImportGivesTheIdenticalFile) {
  std::vector<uint8_t> file = FileBytes(FullProject(GetParam()));
  Write("in.ent", file);
  // The password has to be asked for: without it the export drops the password, and the imported
  // file could not equal one that holds it.
  ProgramRun run = Orna({"export", Path("in.ent"), "--include-password", "-o", Path("p.json")});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Orna({"import", Path("p.json"), "-o", Path("back.ent")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read("back.ent"), std::string(file.begin(), file.end()));
  // Standard output and -o must give the same text, so a user may redirect the output or name the
  // file.
  ProgramRun toStdout = Orna({"export", Path("in.ent"), "--include-password"});
  EXPECT_EQ(toStdout.out, Read("p.json"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PerKind, ::testing::Values(ORNA, VORNA));

// Goes from the frame file to JSON and back without the password. The import has to accept JSON
// that lacks it and leave the field empty, while the user id beside it survives, so the rest of
// the e-mail settings are not dropped along with it.
TEST_F(OrnaCommand, ExportLeavesThePasswordOutUnlessAsked) {
  Write("v.ent", FileBytes(FullProject(VORNA)));
  ProgramRun run = Orna({"export", Path("v.ent")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("secret"), std::string::npos);
  Write("v.json", run.out);
  ASSERT_EQ(Orna({"import", Path("v.json"), "-o", Path("w.ent")}).status, 0);
  ProjectModel back;
  testing::ScriptedMessages messages;
  // The new file is opened through the model's own function rather than by another orna run, so
  // the stored fields themselves are compared and not a printed form of them.
  ASSERT_EQ(OpenProjectFile(back, messages, nullptr, Path("w.ent")), 0);
  EXPECT_EQ(GetText(back.emailSettings.password), "");
  EXPECT_EQ(GetText(back.emailSettings.userId), "ann");
}

TEST_F(OrnaCommand, ImportErrorsNameThePathAndWriteNothing) {
  std::string json = cli::ExportProjectJson(FullProject(ORNA), false);
  // The 12 replaced characters are exactly "length": 10 with its quotes. 70000 is above 65535, so
  // the import must stop and name the path to the value, counted from 0 in groups, frames and
  // segments. If the text were not in the export, find would give npos and replace would throw, so
  // the test cannot go on with unchanged input.
  json.replace(json.find("\"length\": 10"), 12, "\"length\": 70000");
  Write("bad.json", json);
  ProgramRun run = Orna({"import", Path("bad.json"), "-o", Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna import: " + Path("bad.json") +
                         ": groups[0].frames[0].segments[2].length: must be 0..65535 or \"FFFF\"\n");
  EXPECT_FALSE(fs::exists(Path("out.ent")));

  // A length the editor would not give but a file may hold: taken, with a warning.
  json.replace(json.find("\"length\": 70000"), 15, "\"length\": 0");
  Write("odd.json", json);
  // The same out.ent is used again, now with success. Two ranges are at work: outside 0..65535 a
  // length is an error, while 0 is inside it but outside 1..2048, so it is kept with a warning and
  // status 0.
  run = Orna({"import", Path("odd.json"), "-o", Path("out.ent")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "orna import: " + Path("odd.json") +
                         ": warning: groups[0].frames[0].segments[2].length: must be 1..2048 or \"FFFF\" (taken as it "
                         "is)\n");
  // -q silences this warning. Errors are printed even with it, as the damaged-file tests show.
  EXPECT_EQ(Orna({"import", "-q", Path("odd.json"), "-o", Path("quiet.ent")}).err, "");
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
  ProgramRun run = Orna({"import", Path("big.json"), "-o", Path("big.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna import: " + Path("big.ent") +
                         ": The project is too large for the module: the frame block would take 72600 bytes, at most "
                         "65535 fit.\n");
  EXPECT_FALSE(fs::exists(Path("big.ent")));
}

// One way to spoil a good file and the message it must cause. The lambdas capture nothing, so they
// convert to the plain function pointer. The name also becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct Damaged {
  const char* name;
  void (*spoil)(std::vector<uint8_t>&);
  const char* err;  // after "orna: PATH: "
};
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

const Damaged kDamaged[] = {
    {"Checksum", [](std::vector<uint8_t>& b) { b.back() ^= 1; }, "File CheckSum Error!\n"},
    {"ParaChecksum", [](std::vector<uint8_t>& b) { b[40] ^= 1; }, "File[Para] CheckSum Error!\n"},
    // "This file is invalid!" says why: which block, how many bytes, which position.
    {"Truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 7); },
     "This file is invalid! (the file holds 3753 bytes, the blocks' headers say 3760)\n"},
    {"Version", [](std::vector<uint8_t>& b) { b[20] = 3; }, "Different file version!\n"},
    {"NotAFrameFile", [](std::vector<uint8_t>& b) { b.assign(b.size(), 'x'); },
     "This file is invalid! (the file does not start with the name of either module's parameter block)\n"},
    {"ParaSize", [](std::vector<uint8_t>& b) { b[35] ^= 1; },
     "This file is invalid! (the parameter block's header gives 73 bytes, 72 expected)\n"},
    {"FrameBlockName", [](std::vector<uint8_t>& b) { b[72] ^= 1; },
     "This file is invalid! (the frame block does not start with its name)\n"},
};

class DamagedFile : public OrnaCommand, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFile, FailsWithTheMessageAndWritesNothing) {
  std::vector<uint8_t> file = FileBytes(FullProject(VORNA));
  GetParam().spoil(file);
  Write("bad.ent", file);
  // --quiet keeps the errors.
  for (std::vector<std::string> args : {std::vector<std::string>{"resave", Path("bad.ent"), Path("out")},
                                        {"export", Path("bad.ent"), "-o", Path("out")},
                                        {"export", Path("bad.ent")},
                                        {"info", Path("bad.ent")},
                                        {"info", "--json", "-q", Path("bad.ent")},
                                        {"report", Path("bad.ent"), "-o", Path("out")}}) {
    ProgramRun run = Orna(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "orna " + args[0] + ": " + Path("bad.ent") + ": " + GetParam().err) << args[0];
    EXPECT_TRUE(run.out.empty()) << args[0];
    EXPECT_EQ(Entries(), std::vector<std::string>{"bad.ent"}) << args[0];
  }
  // Compared with itself, it is not the same: it is not compared at all.
  ProgramRun diff = Orna({"diff", Path("bad.ent"), Path("bad.ent")});
  EXPECT_EQ(diff.status, 2);
  EXPECT_EQ(diff.err, "orna diff: " + Path("bad.ent") + ": " + GetParam().err + "orna diff: " + Path("bad.ent") +
                          ": not compared\n");
  EXPECT_TRUE(diff.out.empty());
}

// The last argument names each test after its damage, such as Checksum, instead of by a number.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// Names are bytes: one that is not UTF-8 reaches the file system as it was given.
TEST_F(OrnaCommand, FileNamesPassByteForByte) {
  const std::string in = "caf\xe9.ent", out = "\xff\xfe.ent", json = "\xe9.json";
  Write(in, FileBytes(FullProject(ORNA)));
  EXPECT_EQ(Orna({"resave", Path(in), Path(out)}).status, 0);
  EXPECT_EQ(Orna({"export", Path(out), "--output=" + Path(json)}).status, 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{in, json, out}));
  ProgramRun info = Orna({"info", Path(out)});
  // Echoed, a name that is not UTF-8 shows its bytes.
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "File: " + Path("<FF><FE>.ent"));
}

// Installed, `orna` finds the report program under libexec.
TEST_F(OrnaCommand, TheInstalledReportRuns) {
  // Copies the finished build into a folder named root inside the scratch folder, so the test
  // needs a complete build but touches nothing on the system.
  ProgramRun install =
      testing::RunProgram("cmake", {"--install", testing::BuildDir(), "--prefix", Path("root")}, Path(""));
  ASSERT_EQ(install.status, 0) << install.err;
  // The report program must not be next to orna in bin. The successful run below then shows that
  // orna looks for it in another place.
  ASSERT_FALSE(fs::exists(Path("root/bin/orna-report")));
  Write("p.ent", FileBytes(FullProject(VORNA)));
  ProgramRun run =
      testing::RunProgram(Path("root/bin/orna"), {"report", "-q", Path("p.ent"), "-o", Path("p.pdf")}, Path(""));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A PDF file begins with these five characters, which is enough to tell a real report from an
  // empty or foreign file.
  EXPECT_EQ(Read("p.pdf").substr(0, 5), "%PDF-");

  // The command line's package alone: the report says where its program comes from.
  install = testing::RunProgram(
      "cmake", {"--install", testing::BuildDir(), "--prefix", Path("tool"), "--component", "orna"}, Path(""));
  ASSERT_EQ(install.status, 0) << install.err;
  ASSERT_TRUE(fs::exists(Path("tool/bin/orna")));
  // Only the component orna was installed under tool, so the report program is absent. The command
  // has to fail with status 1, say which package is needed and leave no q.pdf.
  run = testing::RunProgram(Path("tool/bin/orna"), {"report", Path("p.ent"), "-o", Path("q.pdf")}, Path(""));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("comes with the package orna-editor"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("q.pdf")));
}

TEST_F(OrnaCommand, AMissingFileIsNamed) {
  ProgramRun run = Orna({"resave", Path("none.ent"), Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna resave: " + Path("none.ent") + ": Can't Open File! (No such file or directory)\n");
  run = Orna({"import", Path("none.json"), "-o", Path("out.ent")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna import: " + Path("none.json") + ": cannot read: No such file or directory\n");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(OrnaCommand, TheStandardInputStandsForAnyFileRead) {
  std::vector<uint8_t> file = FileBytes(FullProject(VORNA));
  Write("in.ent", file);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Each run gets in.ent as its standard input. diff accepts "-" on either side and finds the file
  // equal to itself, status 0. With "-" on both sides it is refused with status 2, as one stream
  // cannot supply two files.
  for (const Case& c : {Case{{"info", "-"}, 0}, Case{{"export", "-", "-o", Path("p.json")}, 0},
                        Case{{"resave", "-", Path("out.ent")}, 0}, Case{{"diff", "-", Path("in.ent")}, 0},
                        Case{{"diff", Path("in.ent"), "-"}, 0}, Case{{"report", "-", "-o", Path("r.pdf")}, 0},
                        Case{{"diff", "-", "-"}, 2}}) {
    ProgramRun run = testing::RunProgram(testing::OrnaPath(), c.args, dir_.path(), Path("in.ent"));
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << ": " << run.err;
  }
  // The outputs are checked after the loop, when the resave, export and report runs have written
  // them. The resaved file must equal the input byte for byte although it came through a stream.
  EXPECT_EQ(Read("out.ent"), std::string(file.begin(), file.end()));
  EXPECT_NE(Read("p.json").find("\"kind\": \"VORNA\""), std::string::npos);
  EXPECT_EQ(Read("r.pdf").substr(0, 5), "%PDF-");
}

TEST_F(OrnaCommand, ControlBytesOfAFileNeverReachTheTerminal) {
  ProjectModel a = FullProject(ORNA);
  // ESC ]0; up to BEL is the terminal sequence that sets the window title, so printing this name
  // raw would act on the user's terminal. The text outputs must show the two control bytes as <1B>
  // and <07>.
  SetText(a.groups[0].name, "G\x1b]0;owned\x07");
  Write("a.ent", FileBytes(a));
  Write("b.ent", FileBytes(FullProject(ORNA)));
  ProgramRun info = Orna({"info", Path("a.ent")});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Group 1: G<1B>]0;owned<07>\n"), std::string::npos) << info.out;
  // b.ent has the group's ordinary name, so the files differ, and the altered name has to appear
  // in the diff line.
  ProgramRun diff = Orna({"diff", Path("a.ent"), Path("b.ent")});
  EXPECT_EQ(diff.status, 1) << diff.err;
  EXPECT_NE(diff.out.find("Group [G<1B>]0;owned<07>]"), std::string::npos) << diff.out;
  ProgramRun json = Orna({"info", "--json", Path("a.ent")});  // JSON escapes it its own way
  // The search stops before the last hex digit of the escape for 0x1B, so it matches whether that
  // digit is written as b or B.
  EXPECT_NE(json.out.find("G\\u001"), std::string::npos) << json.out;
  for (const ProgramRun& run : {info, diff, json}) EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// Bytes from 0x80 never reach the terminal raw: a file's single-byte letters as
// the characters the JSON gives them, a path or an argument as its UTF-8 or as <XX>.
TEST_F(OrnaCommand, ArgumentsPathsAndHighBytesAreShownAsCharacters) {
  ProjectModel a = FullProject(ORNA);
  SetText(a.groups[0].name, "Pump\xe9");
  Write("a.ent", FileBytes(a));
  Write("b.ent", FileBytes(FullProject(ORNA)));
  ProgramRun info = Orna({"info", Path("a.ent")});
  EXPECT_NE(info.out.find("Group 1: Pump\xc3\xa9\n"), std::string::npos) << info.out;
  ProgramRun diff = Orna({"diff", Path("a.ent"), Path("b.ent")});
  EXPECT_NE(diff.out.find("Group [Pump\xc3\xa9]"), std::string::npos) << diff.out;
  // A name given on the command line, echoed in a message and in a usage error.
  ProgramRun missing = Orna({"info", Path("\x1b[2J\xff.ent")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(Path("<1B>[2J<FF>.ent")), std::string::npos) << missing.err;
  ProgramRun usage = Orna({"scan", "--port", "/nowhere", "--slots", "\x1b[31m"});
  EXPECT_EQ(usage.status, 2);
  ProgramRun extra = Orna({"scan", "--port", "/nowhere", "caf\xc3\xa9\x9b"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_NE(extra.err.find("caf\xc3\xa9<9B>"), std::string::npos) << extra.err;
  for (const ProgramRun& run : {info, diff, missing, usage, extra})
    for (const std::string& text : {run.out, run.err}) {
      EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
      EXPECT_EQ(text.find('\xff'), std::string::npos) << text;
      EXPECT_EQ(text.find('\xe9'), std::string::npos) << text;
    }
}

TEST_F(OrnaCommand, AFolderAndAFullStandardOutputAreNamed) {
  ProgramRun run = Orna({"info", dir_.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orna info: " + dir_.path() + ": Can't Open File! (Is a directory)\n");
  Write("p.ent", FileBytes(FullProject(ORNA)));
  for (const char* command : {"info", "export"}) {
    run = testing::RunProgram(
        "sh", {"-c", "exec \"$0\" \"$1\" \"$2\" >/dev/full", testing::OrnaPath(), command, Path("p.ent")}, dir_.path());
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_EQ(run.err,
              std::string("orna ") + command + ": cannot write to the standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace orna
