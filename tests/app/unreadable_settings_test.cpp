// A settings file that is there but cannot be read: the editor says so at its start,
// naming the file and the reason, and its COM names bind to no device at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "app/editor_session.h"
#include "app/scripted_session.h"
#include "app/ids.h"
#include "support/gui_support.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/sim_projects.h"

namespace orna {
namespace {

namespace fs = std::filesystem;

TEST(UnreadableSettings, TheEditorSaysSoAtItsStartAndConnectsNowhere) {
  testing::EnsureGuiApp();
  QApplication::setQuitOnLastWindowClosed(false);
  testing::ScratchFolder dir{"unreadable-settings"};
  ASSERT_TRUE(testing::SaveAs(testing::FilledProject(ORNA, 1, 1), dir / "p.ent"));
  const std::string settings = dir / "Orna32.ini";
  fs::create_directory(settings);
  testing::ScriptedMessages messages;
  testing::ScriptedFileDialogs dialogs;
  EditorSession session(testing::ScriptedSessionOptions(settings, messages, dialogs));
  ASSERT_EQ(session.Start(dir / "p.ent"), 0);
  const std::string said = "The settings file cannot be read (" + settings +
                           ": Is a directory): COM1 to COM8 are bound to no device until it can.";
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown[0].text, said);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);

  messages.Clear();
  session.Window().CommandAction(CMD_CONNECT)->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Can't open port\n\n" + said);
  EXPECT_FALSE(session.Window().CommandAction(CMD_WRITE)->isEnabled());
}

}  // namespace
}  // namespace orna
