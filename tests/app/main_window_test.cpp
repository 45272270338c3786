// The real main window under the offscreen platform, with the real editors of
// the other subsystems, message boxes and file dialogs scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/editor_session.h"
#include "app/ids.h"
#include "app/project_fixtures.h"
#include "app/qt_ports.h"
#include "app/scripted_host.h"
#include "edit/frame_form.h"
#include "edit/group_editor.h"
#include "model/project_file.h"
#include "support/dialog_driver.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "trial/trial_fixture.h"
#include "res/strings.h"

namespace orna {
namespace {

namespace fs = std::filesystem;
using testing::Control;
using testing::Lines;
using testing::ScriptedFileDialogs;
using testing::ScriptedMessages;

// The last row of both frame lists, below the frames. The tests compare whole row texts, so the
// leading spaces and the double spaces count.
const QString kAdd = QStringLiteral("            -  Add  -");

// Acts on the next modal dialog from inside its own event loop, as a user would;
// a dialog must open.
class NextModal : public testing::OnModal {
 public:
  using OnModal::OnModal;
  // The check sits in the destructor, so the closing brace of the block around a NextModal is
  // where a missing dialog is reported. The object must therefore be made before the click, key or
  // Start that opens the dialog, inside the same block. EXPECT is used because GoogleTest's fatal
  // ASSERT macros cannot stand in a destructor.
  ~NextModal() {
    EXPECT_TRUE(ran()) << "no dialog was opened";
    // A window manager gives the activation back to the window below the dialog;
    // the offscreen platform has none, so the test does it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // Hidden main windows are skipped, since waiting for one to become active would time out and
      // fail. That is the case after Cancel in the type dialog, where the window was never shown.
      if (top->isVisible() && qobject_cast<MainWindow*>(top)) {
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
      }
    }
  }
};

// The kind doubles as the row of the combo box, so this works as long as the list is in the order
// of the kind values. A failed ASSERT leaves just this helper, not the test that called it.
void ChooseKind(QDialog* dialog, int kind) {
  auto* list = Control<QComboBox>(dialog, ID_TYPE_LIST);
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(kind);
  Control<QPushButton>(dialog, ID_OK)->click();
}

void NameGroup(QDialog* dialog, const QString& name) {
  auto* edit = Control<QLineEdit>(dialog, group_ctl::kName);
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  Control<QPushButton>(dialog, kOkButtonId)->click();
}

// A frame with one CONST segment of hex data.
void FillFrame(QDialog* dialog, const QString& name, const QString& hex) {
  auto* edit = Control<QLineEdit>(dialog, frame_ctl::kName);
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  Control<QComboBox>(dialog, frame_ctl::kKind)->setCurrentIndex(CONST);
  Control<QLineEdit>(dialog, frame_ctl::kData)->setText(hex);
  Control<QPushButton>(dialog, kOkButtonId)->click();
}

// An item view gets its mouse events through its viewport, and visualItemRect answers in viewport
// coordinates, so the click is sent there and not to the list itself. The row must exist.
void ClickLine(QListWidget* list, int row) {
  QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void DoubleClickLine(QListWidget* list, int row) {
  QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A key as the platform delivers it: to the active window, then to the focus.
void PressKey(QWidget* window, Qt::Key key) {
  // Sending to the QWindow rather than to a widget lets Qt route the key itself, through shortcuts
  // and the focus widget. The window needs a native handle, so it must have been shown, and it
  // should be active.
  QTest::keyClick(window->windowHandle(), key);
  QCoreApplication::processEvents();  // the queued command of the key filter
}

// Binary mode keeps the line ends as they are on disk, which matters to a search text that
// contains a newline. A file that cannot be opened gives an empty string, so a search in it fails
// instead of the read.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainWindowTest : public ::testing::Test {
 protected:
  // No widget may be built before the application object exists, so this comes first. Several
  // tests close their last window, which by default would ask the application to quit while later
  // work still needs its event loop.
  void SetUp() override {
    testing::TestApp<QApplication>();
    QApplication::setQuitOnLastWindowClosed(false);
  }

  // A fast-module frame file holding the one group, written the way Save writes it.
  bool SaveFastModuleFile(const fs::path& file, FrameGroup group) {
    // The model is built by hand and saved without a session, so no window is involved. Only a
    // result of 0 counts as success. Callers assert on it, because a missing file would make the
    // rest of their test meaningless.
    ProjectModel m;
    m.moduleKind = VORNA;
    m.groups.push_back(std::move(group));
    m.filePath = file.string();
    return SaveProject(m, {messages, dialogs, nullptr}, false) == 0;
  }
  // The options point at the fixture's own message and file dialog scripts, so a session must end
  // before the fixture does; sessions local to a test body do. Two sessions in one test share the
  // settings file, which is how a second start can find what the first one left.
  SessionOptions Options() {
    SessionOptions o;
    o.settingsPath = dir / "Orna32.ini";
    o.messages = &messages;
    o.fileDialogs = &dialogs;
    return o;
  }
  // Starts a session with the kind chosen in the type dialog and the window active.
  std::unique_ptr<EditorSession> StartSession(int kind, int* preselected = nullptr) {
    // Start runs the type dialog modally and returns after it closes, so the choice has to be
    // prepared beforehand. The inner block ends before the window is activated, so a type dialog
    // that never opened is reported first.
    auto session = std::make_unique<EditorSession>(Options());
    {
      NextModal type([&](QDialog* d) {
        // Read before ChooseKind changes the index, so the caller sees what the dialog offered by
        // itself and not the kind asked for here.
        if (preselected) *preselected = Control<QComboBox>(d, ID_TYPE_LIST)->currentIndex();
        ChooseKind(d, kind);
      });
      EXPECT_EQ(session->Start(), 0);
    }
    MainWindow& w = session->Window();
    w.activateWindow();
    // Later key presses go to the active window, so a test must not go on before the activation
    // has arrived.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return session;
  }

  // GoogleTest builds a new fixture object for each test, so scripted answers and recorded
  // messages do not carry over from one test to the next. Within a test they do, which is why some
  // tests clear them midway.
  testing::ScratchFolder dir{"main-window"};
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
};

TEST_F(MainWindowTest, EditSaveCloseAndReopenAtTheNextStart) {
  const fs::path file = dir / "e2e.ent";
  {
    // The first session lives in its own block, so it is closed and destroyed before the settings
    // are read and the second session starts.
    auto session = StartSession(VORNA);
    MainWindow& w = session->Window();
    auto* groups = Control<QComboBox>(&w, ID_GROUP_LIST);
    auto* receive = Control<QListWidget>(&w, ID_RECEIVE_LIST);
    auto* send = Control<QListWidget>(&w, ID_SEND_LIST);
    EXPECT_EQ(w.windowTitle(), "Orna Editor[NONAME]");
    EXPECT_EQ(Control<QLabel>(&w, ID_LINK_LABEL)->text(), "LINK : VORNA");
    EXPECT_TRUE(w.MailMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(w.CommandAction(CMD_CONNECT)->isEnabled());
    EXPECT_FALSE(w.CommandAction(CMD_DISCONNECT)->isEnabled());

    {
      // The click on Add does not return until the editor closes. The lambda therefore has to be
      // in place first, and it runs while the click is still on the stack.
      NextModal editor([](QDialog* d) { NameGroup(d, "Line1"); });
      Control<QPushButton>(&w, ID_ADD_GROUP)->click();
    }
    EXPECT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->currentText(), "Line1");
    EXPECT_EQ(Control<QLabel>(&w, ID_ASCII_LABEL)->text(), "ASCII Conversion : none");
    EXPECT_EQ(Lines(receive), QStringList{kAdd});

    // The receive add line and Enter: a new receive frame.
    ClickLine(receive, 0);
    {
      NextModal editor([](QDialog* d) { FillFrame(d, "Req", "0102"); });
      QTest::keyClick(receive, Qt::Key_Return);
    }
    EXPECT_EQ(Lines(receive), (QStringList{"00 Req", kAdd}));
    EXPECT_EQ(Control<QGroupBox>(&w, ID_FRAME_PANEL)->title(), "Frame information[00:Req]");
    // The size comes from the hex typed into the editor: "0102" is two bytes.
    EXPECT_EQ(Control<QLabel>(&w, ID_FRAME_SUMMARY)->text(), "Receive, 2byte");
    EXPECT_EQ(Control<QPlainTextEdit>(&w, ID_SEGMENT_TEXT)->toPlainText(), "HEX\t: 0102\n");

    // A double click on the send add line: a new send frame.
    {
      NextModal editor([](QDialog* d) { FillFrame(d, "Rep", "AA"); });
      DoubleClickLine(send, 0);
    }
    // Slot numbers run on across both lists. Req holds slot 00, so the first send frame gets 01
    // although it is row 0 of its own list.
    EXPECT_EQ(Lines(send), (QStringList{"01 Rep", kAdd}));
    // A frame selected in one list clears the selection in the other, so the panel and the keys
    // have a single frame to refer to.
    EXPECT_TRUE(receive->selectedItems().isEmpty());

    // Insert on the receive add line now that send frames exist: inserted before them.
    ClickLine(receive, 1);
    {
      NextModal editor([](QDialog* d) { FillFrame(d, "Req2", "03"); });
      PressKey(&w, Qt::Key_Insert);
    }
    // Receive frames come before send frames in the slot order. Req2 takes slot 01, and Rep moves
    // from 01 to 02.
    EXPECT_EQ(Lines(receive), (QStringList{"00 Req", "01 Req2", kAdd}));
    EXPECT_EQ(Lines(send), (QStringList{"02 Rep", kAdd}));

    // Delete on a receive line: Cancel keeps it, OK deletes it.
    ClickLine(receive, 1);
    // The answer must be set before the key is pressed, because the question is asked and answered
    // inside PressKey.
    messages.answers = {BUTTON_CANCEL};
    PressKey(&w, Qt::Key_Delete);
    // Fatal, because the next line reads element 0 and would go out of bounds if no question had
    // come.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Delete selected group[Req2]?");
    // Three rows: the two receive frames and the add line.
    EXPECT_EQ(Lines(receive).size(), 3);
    messages.answers = {BUTTON_OK};
    PressKey(&w, Qt::Key_Delete);
    EXPECT_EQ(Lines(receive), (QStringList{"00 Req", kAdd}));
    // With Req2 gone the gap is closed, so Rep moves back from slot 02 to 01.
    EXPECT_EQ(Lines(send), (QStringList{"01 Rep", kAdd}));

    // The project has no file name yet, so Save has to ask the file dialog, which answers with
    // this path.
    dialogs.savePath = file.string();
    w.CommandAction(CMD_SAVE)->trigger();
    EXPECT_EQ(w.windowTitle(), "Orna Editor[e2e.ent]");
    // Drops the delete questions from above, so that an empty list after the close proves the
    // close itself asked nothing.
    messages.Clear();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(messages.shown.empty());  // saved: no prompt
  }
  const std::string settings = ReadFile(dir / "Orna32.ini");
  EXPECT_NE(settings.find("FileName=e2e.ent"), std::string::npos) << settings;
  EXPECT_NE(settings.find("FilePath=" + file.string()), std::string::npos) << settings;

  // Starts at a value that is no row of the list, so the check below also fails if the lambda
  // never ran.
  int preselected = -1;
  auto session = StartSession(VORNA, &preselected);
  MainWindow& w = session->Window();
  EXPECT_EQ(preselected, VORNA);  // the reopened file's kind
  EXPECT_EQ(w.windowTitle(), "Orna Editor[e2e.ent]");
  EXPECT_TRUE(messages.shown.empty());
  auto* groups = Control<QComboBox>(&w, ID_GROUP_LIST);
  ASSERT_EQ(groups->count(), 1);
  EXPECT_EQ(groups->itemText(0), "Line1");
  EXPECT_EQ(Lines(Control<QListWidget>(&w, ID_RECEIVE_LIST)), (QStringList{"00 Req", kAdd}));
  EXPECT_EQ(Lines(Control<QListWidget>(&w, ID_SEND_LIST)), (QStringList{"01 Rep", kAdd}));
  // The frame's data is shown once its line is clicked. This proves the segment came back from the
  // file, not just the name in the list.
  ClickLine(Control<QListWidget>(&w, ID_SEND_LIST), 0);
  EXPECT_EQ(Control<QPlainTextEdit>(&w, ID_SEGMENT_TEXT)->toPlainText(), "HEX\t: AA\n");
}

TEST_F(MainWindowTest, InsertAndDeleteInsideTheFrameEditorChangeNothingInTheWindow) {
  auto session = StartSession(ORNA);
  MainWindow& w = session->Window();
  ProjectModel& model = session->Model();
  {
    NextModal editor([](QDialog* d) { NameGroup(d, "G"); });
    Control<QPushButton>(&w, ID_ADD_GROUP)->click();
  }
  auto* receive = Control<QListWidget>(&w, ID_RECEIVE_LIST);
  ClickLine(receive, 0);
  {
    NextModal editor([](QDialog* d) { FillFrame(d, "Req", "01"); });
    QTest::keyClick(receive, Qt::Key_Return);
  }
  ASSERT_EQ(Lines(receive), (QStringList{"00 Req", kAdd})) << ::testing::PrintToString(messages.Texts());
  ClickLine(receive, 0);
  messages.Clear();
  {
    NextModal editor([&](QDialog* d) {
      auto* name = Control<QLineEdit>(d, frame_ctl::kName);
      name->setFocus();
      name->setCursorPosition(0);
      PressKey(d, Qt::Key_Delete);  // takes the 'R' of the name, nothing else
      PressKey(d, Qt::Key_Insert);
      EXPECT_EQ(name->text(), "eq");
      Control<QPushButton>(d, kCancelButtonId)->click();
    });
    DoubleClickLine(receive, 0);
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Lines(receive), (QStringList{"00 Req", kAdd}));
  EXPECT_EQ(model.GroupCount(), 1);

  // Delete in the group list deletes nothing either.
  Control<QComboBox>(&w, ID_GROUP_LIST)->setFocus();
  PressKey(&w, Qt::Key_Delete);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Lines(receive), (QStringList{"00 Req", kAdd}));
}

TEST_F(MainWindowTest, EscLeavesTheWindowOpenAndCloseGoesThroughThePrompt) {
  auto session = StartSession(ORNA);
  MainWindow& w = session->Window();
  PressKey(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());

  session->Model().modified = true;
  messages.answers = {BUTTON_CANCEL};
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(messages.TextIds(), std::vector<int>{str::kSaveModifiedFile});
  EXPECT_FALSE(fs::exists(dir / "Orna32.ini"));

  messages.answers = {BUTTON_NO};
  w.CommandAction(CMD_EXIT)->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(fs::exists(dir / "Orna32.ini"));
}

TEST_F(MainWindowTest, CancelInTheTypeDialogEndsWithoutSettings) {
  EditorSession session(Options());
  {
    NextModal type([](QDialog* d) {
      // The start-up question asks in words, and names both kinds, before its short label.
      QStringList texts;
      for (const QLabel* label : d->findChildren<QLabel*>()) texts << label->text();
      EXPECT_TRUE(texts.join('\n').contains(QRegularExpression("^Which module .*\\?.*ORNA.*VORNA")))
          << texts.join('|').toStdString();
      Control<QPushButton>(d, ID_CANCEL)->click();
    });
    EXPECT_EQ(session.Start(), -1);
  }
  EXPECT_FALSE(session.Window().isVisible());
  EXPECT_FALSE(fs::exists(dir / "Orna32.ini"));
}

TEST_F(MainWindowTest, ControlsCarryTheirIds) {
  EditorSession session(Options());
  MainWindow& w = session.Window();
  for (int id = ID_GROUP_LIST; id <= ID_LABEL_BOX; ++id) {
    QWidget* control = Control<QWidget>(&w, id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(control->property("controlId").toInt(), id);
  }
  // Letters the menu bar leaves free: Alt+E is the Edit menu's.
  EXPECT_EQ(Control<QPushButton>(&w, ID_ADD_GROUP)->text(), "&Add");
  EXPECT_EQ(Control<QPushButton>(&w, ID_DELETE_GROUP)->text(), "&Delete");
  EXPECT_EQ(Control<QPushButton>(&w, ID_EDIT_GROUP)->text(), "Ed&it");
  EXPECT_TRUE(Control<QPlainTextEdit>(&w, ID_SEGMENT_TEXT)->isReadOnly());
  EXPECT_TRUE(Control<QLabel>(&w, ID_LINK_LABEL)->alignment() & Qt::AlignRight);
  EXPECT_TRUE(Control<QLabel>(&w, ID_CPU_LABEL)->alignment() & Qt::AlignRight);
}

TEST_F(MainWindowTest, MenuHoldsEveryCommandInOrder) {
  EditorSession session(Options());
  MainWindow& w = session.Window();
  QStringList shown;
  for (QAction* popup : w.menuBar()->actions()) {
    shown << popup->text();
    for (QAction* item : popup->menu()->actions())
      shown << (item->isSeparator()
                    ? QStringLiteral("-")
                    : QStringLiteral("%1 %2").arg(item->property("controlId").toInt()).arg(item->text()));
  }
  EXPECT_EQ(shown, (QStringList{"&File",
                                "401 &New",
                                "402 &Open...",
                                "-",
                                "404 &Save",
                                "405 Save &As...",
                                "-",
                                "406 &Print...",
                                "450 Print Pre&view...",
                                "-",
                                "455 P&lant...",
                                "-",
                                "420 Select &TYPE",
                                "-",
                                "469 Recent &Files",
                                "-",
                                "407 E&xit",
                                "&Edit",
                                "460 &Undo",
                                "461 &Redo",
                                "-",
                                "417 &Basic Parameters...",
                                "-",
                                "113 &Add Group...",
                                "114 &Delete Group",
                                "115 Edit &Group...",
                                "E-&Mail",
                                "422 &Settings...",
                                "423 &Address Book...",
                                "424 &Messages...",
                                "&View",
                                "0 Operations &Log",
                                "O&nline",
                                "411 &Connect",
                                "412 &Disconnect",
                                "413 &Read...",
                                "430 &Verify...",
                                "414 &Write...",
                                "425 &Memory...",
                                "426 &Scan Slots...",
                                "-",
                                "421 Setting R&emote",
                                "&Option",
                                "418 &Port...",
                                "&Help",
                                "419 &About Orna Editor..."}));

  // Grayed by the link and the kind; the logic's table decides each item.
  w.ShowMenuState({true, ORNA});
  EXPECT_FALSE(w.CommandAction(CMD_CONNECT)->isEnabled());
  for (int id : {CMD_DISCONNECT, CMD_READ, CMD_WRITE, CMD_MEMORY, CMD_SCAN})
    EXPECT_TRUE(w.CommandAction(id)->isEnabled());
  EXPECT_FALSE(w.MailMenu()->menuAction()->isEnabled());
  EXPECT_FALSE(w.CommandAction(CMD_MAIL_SETTINGS)->isEnabled());
  w.ShowMenuState({false, VORNA});
  EXPECT_TRUE(w.MailMenu()->menuAction()->isEnabled());
  EXPECT_FALSE(w.CommandAction(CMD_WRITE)->isEnabled());
}

TEST_F(MainWindowTest, StandardKeysRunTheCommandsAndUndoTakesBackAnEdit) {
  auto session = StartSession(ORNA);
  MainWindow& w = session->Window();
  // The platform's keys; Save As and Quit have the usual ones where its theme gives none.
  const std::pair<int, QKeySequence::StandardKey> keys[] = {{CMD_NEW, QKeySequence::New},
                                                            {CMD_OPEN, QKeySequence::Open},
                                                            {CMD_SAVE, QKeySequence::Save},
                                                            {CMD_PRINT, QKeySequence::Print},
                                                            {CMD_UNDO, QKeySequence::Undo}};
  for (auto [id, key] : keys) EXPECT_EQ(w.CommandAction(id)->shortcuts(), QKeySequence::keyBindings(key)) << id;
  // Redo: the platform's keys, and Ctrl+Y on every platform.
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
    EXPECT_TRUE(w.CommandAction(CMD_REDO)->shortcuts().contains(key));
  EXPECT_TRUE(w.CommandAction(CMD_REDO)->shortcuts().contains(QKeySequence("Ctrl+Y")));
  // Where the platform has no key for the command, exactly the usual one is expected; where it has
  // some, exactly those and no extra.
  for (auto [id, key, usual] : {std::tuple{CMD_SAVE_AS, QKeySequence::SaveAs, "Ctrl+Shift+S"},
                                std::tuple{CMD_EXIT, QKeySequence::Quit, "Ctrl+Q"}}) {
    const QList<QKeySequence> platform = QKeySequence::keyBindings(key);
    EXPECT_EQ(w.CommandAction(id)->shortcuts(), platform.isEmpty() ? QList{QKeySequence(usual)} : platform) << id;
  }
  // The lists keep their keys.
  for (QAction* action : w.findChildren<QAction*>())
    for (const QKeySequence& key : action->shortcuts())
      for (Qt::Key taken : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter})
        EXPECT_NE(key, QKeySequence(taken)) << action->text().toStdString();

  {
    NextModal editor([](QDialog* d) { NameGroup(d, "Line1"); });
    Control<QPushButton>(&w, ID_ADD_GROUP)->click();
  }
  auto* groups = Control<QComboBox>(&w, ID_GROUP_LIST);
  EXPECT_EQ(groups->count(), 1);
  // The star marks unsaved changes. It goes when the edit is undone and also after a save.
  EXPECT_EQ(w.windowTitle(), "Orna Editor[NONAME]*");
  EXPECT_TRUE(w.CommandAction(CMD_UNDO)->isEnabled());
  EXPECT_FALSE(w.CommandAction(CMD_REDO)->isEnabled());
  EXPECT_EQ(w.CommandAction(CMD_UNDO)->text(), "&Undo Add Group 'Line1'");

  // Sent as keys to the window and not by triggering the action, so the test covers the shortcut
  // itself.
  QTest::keySequence(w.windowHandle(), QKeySequence(QKeySequence::Undo));
  EXPECT_EQ(groups->count(), 0);
  EXPECT_EQ(w.windowTitle(), "Orna Editor[NONAME]");
  EXPECT_FALSE(w.CommandAction(CMD_UNDO)->isEnabled());
  EXPECT_EQ(w.CommandAction(CMD_UNDO)->text(), "&Undo");
  EXPECT_EQ(w.CommandAction(CMD_REDO)->text(), "&Redo Add Group 'Line1'");
  QTest::keySequence(w.windowHandle(), QKeySequence("Ctrl+Y"));
  EXPECT_EQ(groups->currentText(), "Line1");

  dialogs.savePath = dir / "keys.ent";
  QTest::keySequence(w.windowHandle(), w.CommandAction(CMD_SAVE_AS)->shortcut());
  EXPECT_EQ(w.windowTitle(), "Orna Editor[keys.ent]");
  EXPECT_TRUE(fs::exists(dir / "keys.ent"));
  // The project was just saved, so Exit closes without a question and no answer has to be
  // scripted.
  QTest::keySequence(w.windowHandle(), w.CommandAction(CMD_EXIT)->shortcut());
  EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, ADroppedFrameFileOpensAndJoinsTheRecentFiles) {
  // The & in the name is deliberate: the title must show it as it is, while the menu entry has to
  // double it.
  const fs::path file = dir / "dropped & kept.ent";
  ASSERT_TRUE(SaveFastModuleFile(file, testing::ShellGroup("Dropped", 1, 0)));
  // Started as ORNA while the file is VORNA, so the link label further down can tell whether the
  // file's kind replaced the chosen one.
  auto session = StartSession(ORNA);
  MainWindow& w = session->Window();
  EXPECT_FALSE(w.RecentMenu()->menuAction()->isEnabled());  // nothing opened yet

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  // Gives work that the drop left in the event queue a chance to run before the results are
  // checked.
  QCoreApplication::processEvents();

  EXPECT_EQ(w.windowTitle(), "Orna Editor[dropped & kept.ent]");
  EXPECT_EQ(Control<QLabel>(&w, ID_LINK_LABEL)->text(), "LINK : VORNA");  // the file's kind, no question
  EXPECT_EQ(Control<QComboBox>(&w, ID_GROUP_LIST)->currentText(), "Dropped");
  // Fatal, because the first entry is read next. In its text "&1" is the mnemonic, and the file
  // part reads "dropped && kept.ent" so that the menu shows a single &.
  ASSERT_EQ(w.RecentMenu()->actions().size(), 3);  // the file, a separator, Clear
  // As the system writes paths: '\\' on Windows.
  EXPECT_EQ(w.RecentMenu()->actions()[0]->text(),
            "&1 " + QDir::toNativeSeparators(QString::fromStdString(file.string())).replace("&", "&&"));
  EXPECT_TRUE(w.RecentMenu()->menuAction()->isEnabled());

  // Text or a remote address is not taken.
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(MainWindowTest, AFileGivenAtStartOpensWithoutTheTypeDialog) {
  const fs::path file = dir / "given.ent";
  ASSERT_TRUE(SaveFastModuleFile(file, testing::ShellGroup("Given", 0, 1)));
  EditorSession session(Options());
  ASSERT_EQ(session.Start(file.string()), 0);  // a type dialog here would never return
  MainWindow& w = session.Window();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Orna Editor[given.ent]");
  EXPECT_EQ(Control<QLabel>(&w, ID_LINK_LABEL)->text(), "LINK : VORNA");
  EXPECT_TRUE(w.MailMenu()->menuAction()->isEnabled());
  EXPECT_EQ(Control<QComboBox>(&w, ID_GROUP_LIST)->currentText(), "Given");
  EXPECT_TRUE(w.close());
  // The section header and first key are searched as one text, so the file must be the first entry
  // right under the header. It is read after the close, which writes the settings.
  EXPECT_NE(ReadFile(dir / "Orna32.ini").find("[Recent Files]\nFile1=" + file.string() + "\n"), std::string::npos);
}

TEST_F(MainWindowTest, TryFrameOpensForTheFrameThePanelShows) {
  const fs::path file = dir / "line.ent";
  ASSERT_TRUE(SaveFastModuleFile(file, testing::TrialGroup()));
  EditorSession session(Options());
  ASSERT_EQ(session.Start(file.string()), 0);
  MainWindow& w = session.Window();
  QPushButton* tryFrame = nullptr;
  // This button is found by its caption, mnemonic included, so a changed text ends the test at the
  // ASSERT below.
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == "&Try Frame...") tryFrame = b;
  ASSERT_NE(tryFrame, nullptr);
  auto* sends = Control<QListWidget>(&w, ID_SEND_LIST);
  // Row 1 is slot 03 because the send list starts at slot 02, after the receive frames. Its two
  // frames take rows 0 and 1, which makes row 2 the add line.
  ClickLine(sends, 1);  // slot 03, STAT
  // Clicking a disabled button does nothing, so going on would merely report a missing dialog
  // instead of the real cause.
  ASSERT_TRUE(tryFrame->isEnabled());
  {
    NextModal trial([](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Try Frame - STAT");
      d->reject();
    });
    tryFrame->click();
  }
  ClickLine(sends, 2);  // the add line shows no frame
  EXPECT_FALSE(tryFrame->isEnabled());
  EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, NamesShowAsTheyAreInTitleAndCaptions) {
  EditorSession session(Options());
  MainWindow& w = session.Window();
  // Qt reads "[*]" in a window title as the place for its modified mark and removes it. A file
  // named like this would lose part of its title unless the window escapes it.
  w.ShowTitle("Orna Editor[*]");
  // The native window, whose title is checked below, exists only after the widget has been shown.
  w.show();
  ASSERT_NE(w.windowHandle(), nullptr);
  EXPECT_EQ(w.windowHandle()->title(), "Orna Editor[*]");  // what the title bar shows

  // A & in a frame name is no mnemonic, and a name like markup is no markup.
  w.ShowFrameInfo({"Frame information[00:A&B]", "Receive, 1byte", "", {}});
  auto* panel = Control<QGroupBox>(&w, ID_FRAME_PANEL);
  EXPECT_EQ(panel->title(), "Frame information[00:A&&B]");
  // The doubled & is how Qt writes a literal one. Left single, "A&B" would show as AB with B as a
  // shortcut key.
  EXPECT_EQ(QKeySequence::mnemonic(panel->title()), QKeySequence());
  w.ShowAsciiLabel("<b>x</b>");
  // By default a QLabel guesses the format and would render the tags as bold text.
  EXPECT_EQ(Control<QLabel>(&w, ID_ASCII_LABEL)->textFormat(), Qt::PlainText);
}

// One row of the table below: a style and the icon and buttons it must give.
struct BoxCase {
  BoxStyle style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

TEST(QtMessagePort, EachStyleHasItsIconAndButtons) {
  testing::TestApp<QApplication>();
  for (const BoxCase& c : {
           BoxCase{BoxStyle::ERROR_OK, QMessageBox::Critical, QMessageBox::Ok},
           BoxCase{BoxStyle::QUESTION_OK_CANCEL, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel},
           BoxCase{BoxStyle::QUESTION_YES_NO, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
           BoxCase{BoxStyle::QUESTION_YES_NO_CANCEL, QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
           BoxCase{BoxStyle::INFORMATION_OK, QMessageBox::Information, QMessageBox::Ok},
           BoxCase{BoxStyle::WARNING_OK, QMessageBox::Warning, QMessageBox::Ok},
       }) {
    // The box is set up but never run, so no modal dialog opens. A fresh one per case keeps
    // settings from leaking into the next.
    QMessageBox box;
    MessageBoxRequest request;
    request.caption = "Open File";
    // The text holds markup, as a file name might. Plain text format keeps the tags visible
    // instead of interpreting them.
    request.text = "[<b>x</b>] Can't Open File!";
    request.style = c.style;
    ConfigureMessageBox(box, request);
    EXPECT_EQ(box.icon(), c.icon);
    EXPECT_EQ(box.standardButtons(), c.buttons);
    EXPECT_EQ(box.windowTitle(), "Open File");
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
  }
  // The way back: the button Qt reports is turned into the code the session works with, the same
  // codes the scripted answers use.
  EXPECT_EQ(ButtonOfResult(QMessageBox::Ok), BUTTON_OK);
  EXPECT_EQ(ButtonOfResult(QMessageBox::Cancel), BUTTON_CANCEL);
  EXPECT_EQ(ButtonOfResult(QMessageBox::Yes), BUTTON_YES);
  EXPECT_EQ(ButtonOfResult(QMessageBox::No), BUTTON_NO);
}

// The three-way boxes name their answers; Enter takes the one that loses nothing.
TEST(QtMessagePort, TheThreeWayFileBoxesNameTheirButtonsAndDefaultToTheSafeOne) {
  testing::TestApp<QApplication>();
  struct Case {
    BoxStyle style;
    const char* yes;
    const char* no;
    QMessageBox::StandardButton safe;
  };
  for (const Case& c : {Case{BoxStyle::OVERWRITE_RELOAD_CANCEL, "&Overwrite", "&Reload", QMessageBox::Cancel},
                        Case{BoxStyle::OPEN_ANYWAY_READONLY_CANCEL, "Open &Anyway", "Open &Read-Only", QMessageBox::No}}) {
    SCOPED_TRACE(int(c.style));
    QMessageBox box;
    MessageBoxRequest request;
    request.caption = "Orna Editor";
    request.text = "plant.ent";
    request.style = c.style;
    ConfigureMessageBox(box, request);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), c.yes);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), c.no);
    EXPECT_EQ(box.defaultButton(), box.button(c.safe));
  }
}

TEST(QtFileDialogs, FrameFileFiltersSuffixAndModes) {
  testing::TestApp<QApplication>();
  QFileDialog save;
  ConfigureFileDialog(save, true, "/tmp/plant.ent");
  // Both spellings are listed because name matching can be case sensitive, and then "*.ent" alone
  // would hide a file ending in ".ENT".
  EXPECT_EQ(save.nameFilters(), (QStringList{"Frame Files (*.ent *.ENT)", "All Files (*)"}));
  EXPECT_EQ(save.selectedNameFilter(), "Frame Files (*.ent *.ENT)");
  // With this suffix, a name typed without an extension, such as "plant", is completed to
  // "plant.ent".
  EXPECT_EQ(save.defaultSuffix(), "ent");
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  // The dialog's own question before overwriting a file stays on.
  EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));

  QFileDialog open;
  ConfigureFileDialog(open, false, "");
  EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
  // Opening accepts a single file that already exists, so a name that is merely typed in cannot be
  // returned.
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

}  // namespace
}  // namespace orna
