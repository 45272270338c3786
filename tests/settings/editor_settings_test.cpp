#include "settings/editor_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "app/project_fixtures.h"
#include "app/scripted_host.h"
#include "common/utf8_path.h"
#include "settings/profile_file.h"
#include "settings/profile_file_fixture.h"
#include "support/memory_profile.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::MemoryProfile;
using testing::ScriptedFileDialogs;
using testing::ScriptedMessages;

// One row of the port rule: the stored text, the port index held before, and the index wanted
// after. When the text is refused, the current index is the result.
struct PortCase {
  const char* text;
  int16_t current;
  int16_t expected;
};

class ComPortRule : public ::testing::TestWithParam<PortCase> {};

TEST_P(ComPortRule, LeadingNumberTakenByTheRule) {
  EXPECT_EQ(PortIndexFromText(GetParam().text, GetParam().current), GetParam().expected) << GetParam().text;
}

// Trailing text is forgiven after 2 but not after 7. The row "7x" with 0 could not tell a kept
// index from a reset one, so it is repeated with 4. For 65537 the cut to 16 bits leaves 65537 -
// 65536 = 1.
INSTANTIATE_TEST_SUITE_P(Texts, ComPortRule,
                         ::testing::Values(PortCase{"5", 0, 5}, PortCase{"2x", 0, 2}, PortCase{"7x", 0, 0},
                                           PortCase{"7x", 4, 4}, PortCase{"", 6, 0}, PortCase{" +6", 0, 6},
                                           PortCase{"x", 5, 0},      // no number is the number 0, below 4
                                           PortCase{"65537", 0, 1},  // cut to 16 bits
                                           // Outside COM1..COM8 no port would be opened: kept.
                                           PortCase{"8", 2, 2}, PortCase{"-1", 2, 2}, PortCase{"99999999999", 2, 2}));

// Spaces around a key and its value are dropped, while those inside a value stay. Semicolons,
// equals signs and quotes within a value have no special meaning.
TEST(ProfileText, NamesMatchWithoutRegardToCaseAndValuesAreRaw) {
  ProfileText p("[File]\nfilename = a b.ent \nFilePath=C:\\x;y=\"q\"\n[port]\nCOMPORT=3\n");
  EXPECT_EQ(p.Get("FILE", "FileName"), "a b.ent");
  EXPECT_EQ(p.Get("File", "FILEPATH"), "C:\\x;y=\"q\"");
  EXPECT_EQ(p.Get("PORT", "ComPort"), "3");
  // The key exists in [File], but a lookup does not stray into another section.
  EXPECT_EQ(p.Get("PORT", "FileName"), std::nullopt);
  EXPECT_EQ(p.Get("Other", "ComPort"), std::nullopt);
}

TEST(ProfileText, WritingKeepsEveryOtherLineInItsPlace) {
  const std::string before =
      "; written by hand\n"
      "stray=before any section\n"
      "[Other]\n"
      "Key=1\n"
      "\x01\xff garbage without equals\n"
      "[file]\n"
      "FILENAME=old.ent\n"
      "Extra=kept\n"
      "\n"
      "[Tail]\n"
      "=no key\n";
  ProfileText p(before);
  // Only the value changes: the key keeps the capitals it was written with.
  p.Set("File", "FileName", "new.ent");
  // A new key goes after the last filled line of its section, before the blank line that sets off
  // the next one.
  p.Set("File", "FilePath", "/p/new.ent");
  // No section has this name, so one is added at the end of the text.
  p.Set("PORT", "ComPort", "2");
  EXPECT_EQ(p.Text(),
            "; written by hand\n"
            "stray=before any section\n"
            "[Other]\n"
            "Key=1\n"
            "\x01\xff garbage without equals\n"
            "[file]\n"
            "FILENAME=new.ent\n"
            "Extra=kept\n"
            "FilePath=/p/new.ent\n"
            "\n"
            "[Tail]\n"
            "=no key\n"
            "[PORT]\n"
            "ComPort=2\n");
  EXPECT_EQ(p.Get("Other", "stray"), std::nullopt);  // a key above every section belongs to none
}

TEST(ProfileText, KeepsLineEndsAndAMissingFinalLineEnd) {
  ProfileText crlf("[File]\r\nFileName=a\r\n");
  crlf.Set("File", "FileName", "b");
  EXPECT_EQ(crlf.Text(), "[File]\r\nFileName=b\r\n");

  // The last line lacks a line end; it must still be read, and changing it must not add one.
  ProfileText open("[PORT]\nComPort=1");
  EXPECT_EQ(open.Get("PORT", "ComPort"), "1");
  open.Set("PORT", "ComPort", "4");
  EXPECT_EQ(open.Text(), "[PORT]\nComPort=4");

  // Mixed line ends and stray carriage returns stay byte for byte, however often
  // the file is written.
  const std::string mixed = "[File]\r\nFileName=a\n[Odd]\r\nx=1\r\r\n[nF\r\r";
  std::string text = mixed;
  // Writing the same value again must change nothing. Three rounds, each starting from the text of
  // the last, would show a carriage return that is added or lost with each write.
  for (int write = 0; write < 3; ++write) {
    ProfileText p(text);
    EXPECT_EQ(p.Text(), text);
    p.Set("File", "FileName", "a");
    text = p.Text();
  }
  EXPECT_EQ(text, mixed);
  ProfileText added(mixed);
  added.Set("PORT", "ComPort", "2");
  // The text does not end in a line feed, so a line end comes first to keep the new section off
  // the broken last line. The added lines use CRLF.
  EXPECT_EQ(added.Text(), mixed + "\r\n[PORT]\r\nComPort=2\r\n");
}

TEST(ProfileText, FirstOfDuplicateKeysAndSectionsCounts) {
  ProfileText p("[PORT]\nComPort=1\nComPort=2\n[PORT]\nComPort=3\nOnlyHere=x\n");
  EXPECT_EQ(p.Get("PORT", "ComPort"), "1");
  // The search goes on into a second section of the same name when the first lacks the key.
  EXPECT_EQ(p.Get("PORT", "OnlyHere"), "x");
  // Writing changes the same line that reading finds; the later duplicates stay as they are.
  p.Set("PORT", "ComPort", "5");
  EXPECT_EQ(p.Get("PORT", "ComPort"), "5");
  EXPECT_EQ(p.Text(), "[PORT]\nComPort=5\nComPort=2\n[PORT]\nComPort=3\nOnlyHere=x\n");
}

using testing::ProfileFileTest;

// Neither the file nor its folder "sub" exists at first: reading gives the fallback, and the first
// write creates both. The second write must keep what the first one stored.
TEST_F(ProfileFileTest, MissingFileGivesTheFallbackAndWritingCreatesIt) {
  ProfileFile profile((dir / "sub" / "Orna32.ini").string());
  EXPECT_EQ(profile.GetString("PORT", "ComPort", "0", 9), "0");
  ASSERT_TRUE(profile.WriteString("PORT", "ComPort", "3"));
  ASSERT_TRUE(profile.WriteString("File", "FileName", "x.ent"));
  EXPECT_EQ(Read(dir / "sub" / "Orna32.ini"), "[PORT]\nComPort=3\n[File]\nFileName=x.ent\n");
  EXPECT_EQ(profile.GetString("port", "comport", "0", 9), "3");
  // A finished write must leave no file of this name beside the settings file.
  EXPECT_FALSE(fs::exists(dir / "sub" / "Orna32.ini.new"));
}

// The path is handed over as UTF-8 text and has to lead to the same folder that the file system
// library opens, for writing and for reading back.
TEST_F(ProfileFileTest, FolderNamedOutsideAscii) {
  fs::path folder = dir / PathFromUtf8("J\u00fcrgen");
  ProfileFile profile(Utf8FromPath(folder / "Orna32.ini"));
  ASSERT_TRUE(profile.WriteString("PORT", "ComPort", "3"));
  EXPECT_EQ(Read(folder / "Orna32.ini"), "[PORT]\nComPort=3\n");
  EXPECT_EQ(profile.GetString("PORT", "ComPort", "0", 9), "3");
}

// The limit is given with each read, as its last argument: of 13 digits the first 9 come back.
TEST_F(ProfileFileTest, ValuesAreCutToTheirLength) {
  ProfileFile profile((dir / "Orna32.ini").string());
  ASSERT_TRUE(profile.WriteString("PORT", "ComPort", "1234567890123"));
  EXPECT_EQ(profile.GetString("PORT", "ComPort", "0", 9), "123456789");
}

TEST_F(ProfileFileTest, RefusesWhatWouldDamageTheFile) {
  fs::create_directories(dir / "Orna32.ini");  // a path that cannot be read as a file
  ProfileFile unreadable((dir / "Orna32.ini").string());
  EXPECT_EQ(unreadable.GetString("PORT", "ComPort", "0", 9), "0");
  // Each refusal says why and of which file, for the user to be told.
  const ProfileWrite refused = unreadable.WriteString("PORT", "ComPort", "1");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.reason, "");
  EXPECT_EQ(refused.file, unreadable.Path());

  ProfileFile profile((dir / "good.ini").string());
  ASSERT_TRUE(profile.WriteString("File", "FilePath", "/a"));
  const ProfileWrite broken = profile.WriteString("File", "FilePath", "/a\n[PORT]\nComPort=7");
  EXPECT_FALSE(broken);
  EXPECT_EQ(broken.reason, "the value of FilePath holds a line break");
  EXPECT_EQ(Read(dir / "good.ini"), "[File]\nFilePath=/a\n");
}

TEST_F(ProfileFileTest, SeveralKeysGoInOneWrite) {
  fs::create_directories(dir);
  std::ofstream(dir / "Orna32.ini", std::ios::binary) << "; kept\r\n[PORT]\r\nComPort=1\r\n";
  ProfileFile profile((dir / "Orna32.ini").string());
  // The result is false as soon as one entry is left out, yet the other entries are still written.
  // A caller must not read false as an unchanged file.
  EXPECT_FALSE(profile.WriteStrings({{"File", "FileName", "a.ent"},
                                     {"File", "FilePath", "/x\n[PORT]"},  // left out: it would add a section
                                     {"PORT", "ComPort", "4"}}));
  EXPECT_EQ(Read(dir / "Orna32.ini"), "; kept\r\n[PORT]\r\nComPort=4\r\n[File]\r\nFileName=a.ent\r\n");
  EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "Orna32.ini");  // and no copy left beside it
}

TEST_F(ProfileFileTest, SeveralKeysComeFromOneRead) {
  ProfileFile missing((dir / "none.ini").string());
  EXPECT_EQ(missing.GetStrings("PORT", {"COM1Device", "COM2Device"}, "-", 9), (std::vector<std::string>{"-", "-"}));
  fs::create_directories(dir);
  std::ofstream(dir / "Orna32.ini", std::ios::binary) << "[port]\nCOM2Device=/dev/ttyUSB0123\n[File]\nCOM1Device=x\n";
  ProfileFile profile((dir / "Orna32.ini").string());
  // Each key as GetString gives it: the section's own, cut to length, else the fallback.
  EXPECT_EQ(profile.GetStrings("PORT", {"COM1Device", "com2device"}, "", 9),
            (std::vector<std::string>{"", "/dev/ttyU"}));
}

TEST(Settings, MissingKeysGiveTheDefaultsAndNothingIsReopened) {
  ProjectModel model;
  MemoryProfile profile;
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  // Starts at 5 so that the 0 expected below can only come from the load, not from a value left
  // alone.
  int16_t port = 5;
  EXPECT_EQ(LoadSettings(model, profile, port, {messages, dialogs, nullptr}), Reopen::NOTHING);
  EXPECT_EQ(model.fileName, "");
  EXPECT_EQ(model.filePath, "");
  EXPECT_EQ(port, 0);
  EXPECT_TRUE(messages.shown.empty());
}

// Reopening takes both the name and the path. The path alone is still loaded into the model, so
// that the next save does not lose it.
TEST(Settings, PathWithoutNameIsNotReopenedButWrittenBack) {
  ProjectModel model;
  MemoryProfile profile;
  profile.values["File/FilePath"] = "/data/plant.ent";
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  int16_t port = 0;
  EXPECT_EQ(LoadSettings(model, profile, port, {messages, dialogs, nullptr}), Reopen::NOTHING);
  EXPECT_EQ(model.filePath, "/data/plant.ent");
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_TRUE(SaveSettings(model, profile, port));
  // The recorded writes also fix their order: name, path, then port.
  EXPECT_EQ(profile.writes,
            (std::vector<std::string>{"File/FileName=", "File/FilePath=/data/plant.ent", "PORT/ComPort=0"}));
}

// A settings file cut inside "FilePath=": nothing is opened and nothing is said.
TEST(Settings, ANameWithAnEmptyPathIsNotReopened) {
  ProjectModel model;
  MemoryProfile profile;
  profile.values["File/FileName"] = "plant.ent";
  profile.values["File/FilePath"] = "";
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  int16_t port = 0;
  EXPECT_EQ(LoadSettings(model, profile, port, {messages, dialogs, nullptr}), Reopen::NOTHING);
  EXPECT_EQ(model.fileName, "");
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
}

TEST(Settings, ReadsAreCutToTheFieldWidths) {
  ProjectModel model;
  MemoryProfile profile;
  // 400 characters are more than a path may have. No file name is set, so the load does not go on
  // to open anything.
  profile.values["File/FilePath"] = std::string(400, 'p');
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  int16_t port = 0;
  LoadSettings(model, profile, port, {messages, dialogs, nullptr});
  EXPECT_EQ(model.filePath.size(), size_t(kFilePathMax));
}

// SaveSettings stores an empty value in place of one with a line break and still succeeds, whereas
// ProfileFile refuses such a value when it is handed one.
TEST(Settings, NameWithALineBreakIsWrittenEmpty) {
  ProjectModel model;
  model.fileName = "a\nb.ent";
  model.filePath = "/x/a\nb.ent";
  MemoryProfile profile;
  ASSERT_TRUE(SaveSettings(model, profile, 1));
  EXPECT_EQ(profile.values["File/FileName"], "");
  EXPECT_EQ(profile.values["File/FilePath"], "");
}

// The environment as UTF-8 text, as the logic sees its paths (on Windows through
// the wide variables). SetEnvironment with nullptr removes the variable.
std::optional<std::string> GetEnvironment(const char* name) {
#ifdef _WIN32
  const wchar_t* value = _wgetenv(PathFromUtf8(name).c_str());
  if (!value) return std::nullopt;
  return Utf8FromPath(value);
#else
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  // The text is copied into the result, because the pointer from getenv may not survive a later
  // change of the environment.
  return value;
#endif
}

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _wputenv_s(PathFromUtf8(name).c_str(), PathFromUtf8(value ? value : "").c_str());
#else
  // The last argument, 1, makes setenv replace a value that is already there.
  value ? setenv(name, value, 1) : unsetenv(name);
#endif
}

// Puts the variables back as they were for the tests that follow in this process.
class KeptEnvironment {
 public:
  // Takes its copy on construction, so it has to be created before the first change. The names are
  // kept as pointers and must outlive the object, as string literals do.
  explicit KeptEnvironment(std::vector<const char*> names) {
    for (const char* name : names) kept_.push_back({name, GetEnvironment(name)});
  }
  ~KeptEnvironment() {
    // A variable that was unset is removed again, not left behind with an empty value.
    for (const auto& [name, value] : kept_) SetEnvironment(name, value ? value->c_str() : nullptr);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

TEST(Settings, FileLivesInTheUsersConfigurationFolder) {
  KeptEnvironment kept({"APPDATA", "XDG_CONFIG_HOME", "HOME"});
  // A null folder or home stands for an unset variable. The Windows cases leave home null, as only
  // APPDATA is set there.
  struct Case {
    const char* folder;  // the variable that names the folder
    const char* home;
    const char* expected;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Users\\ana\\AppData\\Roaming", nullptr, "C:\\Users\\ana\\AppData\\Roaming\\orna-editor\\Orna32.ini"},
      {"C:\\Users\\J\u00fcrgen\\AppData\\Roaming", nullptr,
       "C:\\Users\\J\u00fcrgen\\AppData\\Roaming\\orna-editor\\Orna32.ini"},  // not in every ANSI code page
      {nullptr, nullptr, ".\\orna-editor\\Orna32.ini"},
#else
      {"/srv/cfg", "/home/ana", "/srv/cfg/orna-editor/Orna32.ini"},
      {"cfg", "/home/ana", "/home/ana/.config/orna-editor/Orna32.ini"},  // only an absolute folder counts
      {nullptr, "/home/ana", "/home/ana/.config/orna-editor/Orna32.ini"},
      {nullptr, nullptr, "./.config/orna-editor/Orna32.ini"},
#endif
  };
  // Each round sets all the variables its platform uses, so no case inherits a value from the one
  // before. For example, "cfg" is relative and is passed over for .config under HOME.
  for (const auto& c : cases) {
#ifdef _WIN32
    SetEnvironment("APPDATA", c.folder);
#else
    SetEnvironment("XDG_CONFIG_HOME", c.folder);
    SetEnvironment("HOME", c.home);
#endif
    EXPECT_EQ(DefaultSettingsPath(), c.expected) << (c.folder ? c.folder : "(unset)");
  }
}

TEST(Settings, RememberedFileIsReopened) {
  std::string path = ::testing::TempDir() + "settings_reopen.ent";
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  {
    ProjectModel saved;
    saved.moduleKind = VORNA;
    saved.groups.push_back(testing::ShellGroup("kept", 2, 1));
    dialogs.savePath = path;
    ASSERT_EQ(SaveProject(saved, {messages, dialogs, nullptr}, false), 0);
  }
  ProjectModel model;
  MemoryProfile profile;
  profile.values["File/FileName"] = "settings_reopen.ent";
  profile.values["File/FilePath"] = path;
  int16_t port = 0;
  EXPECT_EQ(LoadSettings(model, profile, port, {messages, dialogs, nullptr}), Reopen::OPENED);
  EXPECT_EQ(dialogs.openCalls, 0);  // no dialog, no prompt
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(model.moduleKind, VORNA);
  ASSERT_EQ(model.GroupCount(), 1);
  EXPECT_EQ(GetText(model.groups[0].name), "kept");
}

}  // namespace
}  // namespace orna
