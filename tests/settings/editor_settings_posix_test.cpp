// The settings file where POSIX gives it more than a plain file: links, modes
// and FIFOs, none of which a save may replace or wait on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/editor_settings.h"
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

using testing::ProfileFileTest;

// The settings file may be a link into a dotfiles folder, private, or locked
// against changes: writing keeps each as it was.
TEST_F(ProfileFileTest, WritingKeepsALinkItsModeAndAReadOnlyFile) {
  fs::create_directories(dir / "dotfiles");
  std::ofstream(dir / "dotfiles" / "Orna32.ini") << "[PORT]\nComPort=1\n";
  fs::permissions(dir / "dotfiles" / "Orna32.ini", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("dotfiles/Orna32.ini", dir / "Orna32.ini");
  ProfileFile linked((dir / "Orna32.ini").string());
  ASSERT_TRUE(linked.WriteString("PORT", "ComPort", "4"));
  EXPECT_TRUE(fs::is_symlink(dir / "Orna32.ini"));
  EXPECT_EQ(Read(dir / "dotfiles" / "Orna32.ini"), "[PORT]\nComPort=4\n");
  EXPECT_EQ(fs::status(dir / "dotfiles" / "Orna32.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::create_symlink("dotfiles/later.ini", dir / "dangling.ini");  // its file comes with the first write
  ProfileFile dangling((dir / "dangling.ini").string());
  ASSERT_TRUE(dangling.WriteString("PORT", "ComPort", "2"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
  EXPECT_EQ(Read(dir / "dotfiles" / "later.ini"), "[PORT]\nComPort=2\n");

  fs::permissions(dir / "dotfiles" / "Orna32.ini", fs::perms::owner_read | fs::perms::group_read);
  const ProfileWrite refused = linked.WriteString("PORT", "ComPort", "6");  // refused for root too
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "the file is read-only");
  EXPECT_EQ(refused.file, linked.Path());
  EXPECT_EQ(Read(dir / "dotfiles" / "Orna32.ini"), "[PORT]\nComPort=4\n");
}

TEST_F(ProfileFileTest, AFifoIsNeitherWaitedOnNorReplaced) {
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "Orna32.ini").c_str(), 0644), 0);  // nobody writes to it
  ProfileFile profile((dir / "Orna32.ini").string());
  EXPECT_EQ(profile.GetString("File", "FilePath", "none", 259), "none");
  EXPECT_FALSE(profile.WriteString("PORT", "ComPort", "3"));
  EXPECT_TRUE(fs::is_fifo(dir / "Orna32.ini"));
}

// A FIFO as the remembered file would hold the start-up before any window: it is
// refused at once, as a file that cannot be opened.
TEST(Settings, ARememberedFifoIsRefusedAtOnceAndForgotten) {
  std::string path = ::testing::TempDir() + "settings_reopen_fifo.ent";
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  ProjectModel model;
  MemoryProfile profile;
  profile.values["File/FileName"] = "settings_reopen_fifo.ent";
  profile.values["File/FilePath"] = path;
  int16_t port = 0;
  EXPECT_NE(LoadSettings(model, profile, port, {messages, dialogs, nullptr}), Reopen::OPENED);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "[" + path + "] Can't Open File! (not a regular file)");
  EXPECT_TRUE(model.filePath.empty() && model.fileName.empty());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace orna
