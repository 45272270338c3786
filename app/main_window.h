// The main window (dialog 100 with menu 400): the group list, both frame lists,
// the frame information panel and the link labels. It copies what the logic
// (Shell) gives it into the widgets and routes every user action into
// Shell::Dispatch as a command of the table.
#pragma once

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_host.h"
#include "app/commands.h"
#include "app/subsystems.h"
#include "platform/profile.h"

class QAction;
class QDockWidget;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace orna {

class FrameStripView;
class LinkStatusBar;
class OnlineStatus;
class OperationsLogView;
class Shell;

class MainWindow : public QMainWindow, public CommandHost {
  Q_OBJECT
 public:
  explicit MainWindow(Subsystems& subsystems);
  ~MainWindow() override;

  void SetShell(Shell* shell) { shell_ = shell; }
  // Where the window's size, place, docks and selection are kept between runs.
  void SetPlacementProfile(Profile* profile, std::function<std::string()> projectPath) {
    placement_ = profile;
    projectPath_ = std::move(projectPath);
  }
  // Puts back what the last close kept; the selection only for the same project.
  void RestorePlacement(const std::string& projectPath);

  // The status bar and the operations log follow `status` from now on.
  void AttachStatus(OnlineStatus& status);

  // Queues a command: it runs after the event being handled, so that only the
  // focus at that time decides what it does (the Insert and Delete keys).
  void PostCommand(int id);

  // The menu item of a command; nullptr when the menu has none.
  QAction* CommandAction(int id) const;
  QMenu* MailMenu() const { return mailMenu_; }
  QMenu* RecentMenu() const { return recentMenu_; }
  LinkStatusBar* StatusBar() const { return statusBar_; }
  OperationsLogView* LogView() const { return logView_; }
  QDockWidget* LogDock() const { return logDock_; }

  // CommandHost
  Owner WindowOwner() override;
  void ShowGroupList(const GroupList& groups) override;
  void ShowFrameLists(const FrameLists& lists) override;
  void ShowFrameInfo(const FrameInfo& info) override;
  void ShowAsciiLabel(const std::string& text) override;
  void ShowTitle(const std::string& text) override;
  void ShowLinkLabel(const std::string& text) override;
  void ShowCpuLabel(const std::string& text) override;
  void ShowMenuState(const MenuState& state) override;
  void ShowUndoNames(const std::string& undo, const std::string& redo) override;
  int FocusedControl() override;
  int SelectedLine(int control) override;
  int CaretLine(int control) override;
  void SelectLine(int control, int line) override;
  int RunTypeDialog(int kind) override;
  bool OpenWindow(int id) override;
  bool CheckBeforeWrite() override;
  void ShowRecentFiles(const std::vector<std::string>& paths) override;
  void RequestClose() override;

 public slots:
  void Dispatch(int id, int code = 0);

 protected:
  void closeEvent(QCloseEvent* event) override;

 public:
  // The system ends the editor (SIGTERM, SIGHUP, the session's end): the operation
  // on the line is cancelled, every window of it left as its Cancel leaves it, then
  // the window closes without a question (unsaved edits stay in the recovery file).
  void QuitUnattended();
  // The user asks to quit (Ctrl+Q, the window's close button) while a window of the
  // editor is modal over this one: an operation on the line is cancelled once the
  // user confirms, every window left as its Cancel leaves it, then the window
  // closes as Exit closes it (the save prompt included).
  void QuitAsked();

 protected:
  // Back in the window: the project's file may have changed on disk meanwhile; a
  // window that lost the activation just after a file dialog or a drop takes it back.
  void changeEvent(QEvent* event) override;
  // A frame file dropped on the window opens, as File > Open would.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Cancels the operation and rejects the windows over this one until none is left, then closes.
  void Unwind();
  void BuildMenu();
  void BuildControls();
  // The boxes of the window, each with its controls: the groups, the link labels,
  // the frame lists, the shown frame's panel and its strip.
  QGroupBox* BuildGroupBox(QWidget* parent);
  QGroupBox* BuildLabelBox(QWidget* parent);
  QGroupBox* BuildFrameBox(QWidget* parent);
  QGroupBox* BuildFramePanel(QWidget* parent);
  FrameStripView* BuildStrip(QWidget* parent, int width);
  void BuildStatusViews();
  void KeepFocus(bool toGroups, bool afterFileDialog);
  void Reactivate();
  struct Placement {
    std::string projectPath, geometry, state, selection;
  };
  Placement TakePlacement() const;
  void SavePlacement(const Placement& placement);
  QAction* AddCommand(QMenu* menu, const MenuItem& item);
  QListWidget* ListOf(int control) const;

  Subsystems& subsystems_;
  Shell* shell_ = nullptr;
  bool closed_ = false;  // the close sequence has run; a second close must not repeat it
  Profile* placement_ = nullptr;
  std::function<std::string()> projectPath_;

  QComboBox* groupList_ = nullptr;
  QLabel* asciiLabel_ = nullptr;
  QPushButton* addGroup_ = nullptr;
  QPushButton* deleteGroup_ = nullptr;
  QPushButton* editGroup_ = nullptr;
  QListWidget* receiveList_ = nullptr;
  QListWidget* sendList_ = nullptr;
  QGroupBox* panel_ = nullptr;
  QLabel* summary_ = nullptr;
  QPlainTextEdit* segments_ = nullptr;
  QPushButton* tryFrame_ = nullptr;
  QLabel* linkLabel_ = nullptr;
  QLabel* cpuLabel_ = nullptr;
  QMenu* mailMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  LinkStatusBar* statusBar_ = nullptr;
  OperationsLogView* logView_ = nullptr;
  QDockWidget* logDock_ = nullptr;
  QDeadlineTimer reactivateUntil_;  // expired unless a file dialog or a drop has just ended
  bool unattended_ = false;  // the close asks nothing
  bool quitting_ = false;    // a quit asked for by the user is under way
  bool logSized_ = false;           // the log took its first height
  std::vector<QMenu*> popups_;
  std::map<int, QAction*> actions_;
};

}  // namespace orna
