// The keyboard's way through the desktop: a list shows where the focus is, Return
// opens a line as a double click does, Tab goes in reading order, a project just
// opened has the focus on its groups, and Recent Files can be cleared.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/editor_session.h"
#include "app/ids.h"
#include "app/project_fixtures.h"
#include "edit/frame_editor_dialog.h"
#include "mail/address_book.h"
#include "mail/address_book_dialog.h"
#include "model/project_file.h"
#include "support/dialog_driver.h"
#include "support/project_builders.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::ScriptedMessages;

// messages belongs to the fixture, so it outlives the dialogs that the test bodies create and hand
// it to.
struct Keyboard : testing::DialogTest {
  ScriptedMessages messages;
};

TEST_F(Keyboard, AListShowsTheFocus) {
  ProjectModel model = testing::FullProject(VORNA);
  AddressBookDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(testing::ShowActive(dialog));
  auto* list = testing::Control<QListWidget>(dialog, mail_ctl::kAddressList);
  auto* close = testing::Control(dialog, kCancelButtonId);
  close->setFocus();
  QApplication::processEvents();
  const QImage without = list->grab().toImage();
  list->setFocus();
  QApplication::processEvents();
  const QImage with = list->grab().toImage();
  ASSERT_EQ(with.size(), without.size());
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y);
  EXPECT_GT(changed, 2 * (with.width() + with.height())) << "a ring around the list, not a dot";
  // And its 24 lines at once.
  EXPECT_GE(list->viewport()->height(), list->sizeHintForRow(0) * 24);
}

TEST_F(Keyboard, ReturnOnALineOpensItAndLeavesTheDialogOpen) {
  ProjectModel model = testing::FullProject(VORNA);
  AddressBookDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(testing::ShowActive(dialog));
  auto* list = testing::Control<QListWidget>(dialog, mail_ctl::kAddressList);
  list->setFocus();
  list->setCurrentRow(3);
  testing::OnModal editor(mail_ctl::kUserDialog, [](QDialog* d) { d->reject(); });
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(editor.ran());
  EXPECT_TRUE(dialog.isVisible()) << "Return did not reach the Close button";
}

TEST_F(Keyboard, TabReachesTheImmediateResponseBoxBeforeTheAreaItReveals) {
  ProjectModel model = testing::FullProject(VORNA);
  FrameEditorDialog dialog(nullptr, model, FrameEdit{0, ADD_SEND, 0}, messages);
  ASSERT_TRUE(testing::ShowActive(dialog));
  QWidget* immediate = testing::Control(dialog, frame_ctl::kImmediate);
  QWidget* area = testing::Control(dialog, frame_ctl::kArea);
  int steps = 0;
  for (QWidget* w = immediate; w != area && steps < 10; w = w->nextInFocusChain()) ++steps;
  EXPECT_LT(steps, 10) << "the area comes after the box in the Tab chain";
}

struct EditorKeyboard : Keyboard {
  // Closing the last window would otherwise make the application quit, and these tests close one
  // window and open another.
  void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
  // The session gets pointers to the fixture's members, so it must not outlive the fixture. Each
  // call names the same settings file, which is how a second session finds what the first one
  // left.
  SessionOptions Options() {
    SessionOptions o;
    o.settingsPath = dir / "Orna32.ini";
    o.messages = &messages;
    o.fileDialogs = &dialogs;
    return o;
  }
  testing::ScratchFolder dir{"keyboard"};
  testing::ScriptedFileDialogs dialogs;
};

TEST_F(EditorKeyboard, AnOpenedProjectHasTheFocusOnItsGroupsAndRecentFilesClear) {
  ProjectModel project;
  project.groups.push_back(testing::ShellGroup("Line", 1, 1));
  project.filePath = dir / "plant.ent";
  ASSERT_EQ(SaveProject(project, {messages, dialogs, nullptr}, false), 0);

  EditorSession session(Options());
  ASSERT_EQ(session.Start(project.filePath), 0);
  MainWindow& w = session.Window();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  testing::Control(&w, ID_SEND_LIST)->setFocus();
  dialogs.openPath = project.filePath;
  w.Dispatch(CMD_OPEN);
  EXPECT_EQ(QApplication::focusWidget(), testing::Control(&w, ID_GROUP_LIST));

  // Clear Recent Files: the menu empties, and so does the settings file, key by key.
  QMenu* recent = w.RecentMenu();
  ASSERT_GE(recent->actions().size(), 3);
  recent->actions().last()->trigger();
  EXPECT_TRUE(recent->actions().isEmpty());
  EXPECT_FALSE(recent->menuAction()->isEnabled());
  std::ifstream in(dir / "Orna32.ini");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("File1="), std::string::npos) << text.str();
}

// The frame lists keep their height when a frame is chosen and the panel below
// them fills with its summary, segment lines and strip.
TEST_F(EditorKeyboard, TheFrameListsKeepTheirHeightAsFramesAreChosen) {
  ProjectModel project;
  FrameGroup group = testing::ShellGroup("Line", 2, 0);
  group.frames[1] = testing::ShellFrame(
      "Eight", RECEIVE,
      {testing::ConstSegment({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
       testing::LengthSegment(ARRAY, 100), testing::ConstSegment({0x41, 0x42}), testing::LengthSegment(SKIP, 4),
       testing::ConstSegment({3}), testing::LengthSegment(ARRAY, 20), testing::ConstSegment({4}),
       testing::LengthSegment(ARRAY, 0xFFFF)});
  project.groups.push_back(group);
  project.filePath = dir / "plant.ent";
  ASSERT_EQ(SaveProject(project, {messages, dialogs, nullptr}, false), 0);
  EditorSession session(Options());
  ASSERT_EQ(session.Start(project.filePath), 0);
  MainWindow& w = session.Window();
  auto* receive = testing::Control<QListWidget>(&w, ID_RECEIVE_LIST);
  QApplication::processEvents();
  std::vector<int> heights{receive->height()};  // no frame chosen yet: the panel is empty
  for (int row : {0, 1, 0}) {
    receive->setCurrentRow(row);
    QApplication::processEvents();
    heights.push_back(receive->height());
  }
  EXPECT_EQ(heights, std::vector<int>(4, heights[0]));
}

// The window comes back as it was left: size, place, the log dock, and the line
// selected, when the same project opens again.
TEST_F(EditorKeyboard, TheWindowAndTheSelectionComeBackAtTheNextStart) {
  ProjectModel project;
  project.groups.push_back(testing::ShellGroup("Line", 1, 1));
  project.groups.push_back(testing::ShellGroup("Pump", 2, 3));
  project.filePath = dir / "plant.ent";
  ASSERT_EQ(SaveProject(project, {messages, dialogs, nullptr}, false), 0);
  QSize size;
  QSize room;
  {
    EditorSession session(Options());
    ASSERT_EQ(session.Start(project.filePath), 0);
    MainWindow& w = session.Window();
    w.LogDock()->show();
    QApplication::processEvents();
    const QSize least = w.minimumSizeHint();
    // Not the first size, and within the screen where the window can be (a larger
    // one comes back fitted to it).
    room = w.screen()->availableGeometry().size() - QSize(200, 200);
    w.resize(std::min(least.width() + 37, room.width()), std::min(least.height() + 21, room.height()));
    QApplication::processEvents();
    size = w.size();
    testing::Control<QComboBox>(&w, ID_GROUP_LIST)->setCurrentIndex(1);
    testing::Control<QListWidget>(&w, ID_SEND_LIST)->setCurrentRow(2);
    ASSERT_TRUE(w.close());
  }
  EditorSession again(Options());
  ASSERT_EQ(again.Start(project.filePath), 0);
  MainWindow& w = again.Window();
  QApplication::processEvents();
  if (size.width() <= room.width() && size.height() <= room.height())
    EXPECT_EQ(w.size(), size);
  else  // even its least size is larger than the screen (wine's offscreen screen is 800 x 800)
    EXPECT_TRUE(w.size().width() <= size.width() && w.size().height() <= size.height());
  EXPECT_TRUE(w.LogDock()->isVisible());
  EXPECT_EQ(testing::Control<QComboBox>(&w, ID_GROUP_LIST)->currentIndex(), 1);
  EXPECT_EQ(testing::Control<QListWidget>(&w, ID_SEND_LIST)->currentRow(), 2);
  EXPECT_EQ(again.Selection().currentGroup, 1) << "the logic follows the restored selection";
}

}  // namespace
}  // namespace orna
