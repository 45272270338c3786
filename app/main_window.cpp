#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <tuple>

#include "app/commands.h"
#include "app/ids.h"
#include "app/qt_ports.h"
#include "app/type_dialog.h"
#include "edit/frame_strip_view.h"
#include "res/strings.h"
#include "status/online_status.h"
#include "status/status_views.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_fit.h"
#include "widgets/screen_reader.h"

namespace orna {

namespace {

// Model texts are single-byte; bytes of a damaged file must still show as something.
QString ModelText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QString PanelText(std::string text) {
  QString shown = ModelText(text);
  // Only the pair is replaced; a lone carriage return stays in the text.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// A frame list whose line is set while another control has the focus (a group
// change refills it) says nothing: only the focused control is announced.
class FrameListWidget final : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    if (hasFocus())
      QListWidget::currentChanged(current, previous);
    else
      QAbstractItemView::currentChanged(current, previous);  // without the list's focus event for the line
  }
};

}  // namespace

MainWindow::MainWindow(Subsystems& subsystems) : subsystems_(subsystems) {
  TagControl(this, ID_MAIN_WINDOW);
  setWindowTitle(QString::fromLatin1(LoadString(str::kOrnaEditor)));
  BuildMenu();
  BuildControls();
  setAcceptDrops(true);
  const QFontMetrics fm(font());
  resize(sizeHint().expandedTo(QSize(fm.averageCharWidth() * 100, fm.height() * 42)));
  // 42 lines at 192 DPI are taller than many a laptop's screen.
  FitToScreen(*this);
}

MainWindow::~MainWindow() = default;

// The platform's keys of a command; where its theme has none (Save As and Quit
// on a plain X11 or the offscreen platform), the keys every desktop knows.
static QList<QKeySequence> ShortcutsOf(StandardKey key) {
  QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
  const char* fallback = nullptr;
  switch (key) {
    case StandardKey::NEW:
      standard = QKeySequence::New;
      break;
    case StandardKey::OPEN:
      standard = QKeySequence::Open;
      break;
    case StandardKey::SAVE:
      standard = QKeySequence::Save;
      break;
    case StandardKey::SAVE_AS:
      standard = QKeySequence::SaveAs;
      fallback = "Ctrl+Shift+S";
      break;
    case StandardKey::PRINT:
      standard = QKeySequence::Print;
      break;
    case StandardKey::QUIT:
      standard = QKeySequence::Quit;
      fallback = "Ctrl+Q";
      break;
    case StandardKey::UNDO:
      standard = QKeySequence::Undo;
      break;
    case StandardKey::REDO:
      standard = QKeySequence::Redo;
      break;
    case StandardKey::NONE:
      // Leaves before the lookup, so an item without a key never asks the platform for bindings.
      return {};
  }
  QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
  if (keys.isEmpty() && fallback) keys.append(QKeySequence(QString::fromLatin1(fallback)));
  // Ctrl+Y redoes on every desktop people come from, whatever this theme binds.
  const QKeySequence ctrlY(QStringLiteral("Ctrl+Y"));
  // Added at the end: the first key of the list is the one a menu shows, and that stays the
  // platform's own.
  if (key == StandardKey::REDO && !keys.contains(ctrlY)) keys.append(ctrlY);
  return keys;
}

QAction* MainWindow::AddCommand(QMenu* menu, const MenuItem& item) {
  QAction* action = menu->addAction(QCoreApplication::translate("MainWindow", item.text));
  // Copied so that the handler below holds a plain number and does not depend on how long the item
  // lives.
  const int id = item.id;
  TagControl(action, id);
  action->setShortcuts(ShortcutsOf(item.key));
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  actions_[id] = action;
  return action;
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  TagControl(bar, ID_MENU_BAR);
  std::map<std::string, QMenu*> popups;
  for (const MenuItem& item : MenuItems()) {
    QMenu*& popup = popups[item.popup];
    if (!popup) {
      popup = bar->addMenu(QCoreApplication::translate("MainWindow", item.popup));
      popups_.push_back(popup);
    }
    if (item.id == CMD_RECENT_FILES) {
      recentMenu_ = popup->addMenu(QCoreApplication::translate("MainWindow", item.text));
      TagControl(recentMenu_->menuAction(), CMD_RECENT_FILES);
    } else {
      AddCommand(popup, item);
    }
    if (item.separatorAfter) popup->addSeparator();
    if (item.id == CMD_MAIL_SETTINGS) mailMenu_ = popup;
  }
  BuildStatusViews();
  // View, before Online: what the window shows besides the project.
  auto* view = new QMenu(tr("&View"), bar);
  QAction* online = popups.count("O&nline") ? popups["O&nline"]->menuAction() : nullptr;
  bar->insertMenu(online, view);
  QAction* toggle = logDock_->toggleViewAction();
  toggle->setText(tr("Operations &Log"));
  toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
  view->addAction(toggle);
  ShowRecentFiles({});
  ShowMenuState(MenuState{});
}

void MainWindow::BuildStatusViews() {
  statusBar_ = new LinkStatusBar(this);
  setStatusBar(statusBar_);
  logDock_ = new QDockWidget(tr("Operations Log"), this);
  // saveState and restoreState recognise a dock by its object name; with another name, a saved
  // dock position would no longer be found.
  logDock_->setObjectName(QStringLiteral("operationsLogDock"));
  logView_ = new OperationsLogView(logDock_);
  logDock_->setWidget(logView_);
  logDock_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
  addDockWidget(Qt::BottomDockWidgetArea, logDock_);
  logDock_->hide();
  // Shown, it takes room for a few lines: the frame lists keep most of theirs.
  connect(logDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Only the first showing sets the height, so a height the user drags to later is not reset. It
    // is five log lines and the header, plus the frame's edge above and below.
    if (!visible || logSized_) return;
    logSized_ = true;
    const int rows = logView_->fontMetrics().lineSpacing() * 5 + logView_->header()->sizeHint().height();
    resizeDocks({logDock_}, {rows + 2 * logView_->frameWidth()}, Qt::Vertical);
  });
}

void MainWindow::AttachStatus(OnlineStatus& status) {
  // The callback holds the window and the status by address, so status.changed must be reset
  // before either is destroyed. It is also called once here, since a state reached before
  // attaching brings no change of its own.
  auto show = [this, &status] {
    statusBar_->Show(status.Status());
    logView_->Show(status.Log(), status.Logged());
  };
  status.changed = show;
  show();
}

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);

  auto* left = new QVBoxLayout;
  left->addWidget(BuildGroupBox(central), 1);
  left->addWidget(BuildLabelBox(central));
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(BuildFrameBox(central), 1);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top, 1);
  layout->addWidget(BuildFramePanel(central));

  QWidget* order[] = {groupList_, addGroup_, deleteGroup_, editGroup_, receiveList_, sendList_, segments_, tryFrame_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

QGroupBox* MainWindow::BuildGroupBox(QWidget* parent) {
  // The group list, its ASCII label and the group buttons.
  auto* groupBox = new QGroupBox(tr("Group"), parent);
  groupList_ = new QComboBox(groupBox);
  TagControl(groupList_, ID_GROUP_LIST);
  groupList_->setMinimumContentsLength(16);
  groupList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  groupList_->setAccessibleName(tr("Group"));
  connect(groupList_, &QComboBox::currentIndexChanged, this, [this] { Dispatch(ID_GROUP_LIST, NOTIFY_SELCHANGE); });
  asciiLabel_ = new QLabel(groupBox);
  asciiLabel_->setTextFormat(Qt::PlainText);
  TagControl(asciiLabel_, ID_ASCII_LABEL);
  // Letters that the menu bar's titles leave free (Edit is E there).
  addGroup_ = new QPushButton(tr("&Add"), groupBox);
  deleteGroup_ = new QPushButton(tr("&Delete"), groupBox);
  editGroup_ = new QPushButton(tr("Ed&it"), groupBox);
  auto* buttons = new QHBoxLayout;
  for (auto [button, id] : {std::pair{addGroup_, ID_ADD_GROUP}, std::pair{deleteGroup_, ID_DELETE_GROUP},
                            std::pair{editGroup_, ID_EDIT_GROUP}}) {
    TagControl(button, id);
    button->setAutoDefault(false);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id = int(id)] { Dispatch(id); });
  }
  auto* groupLayout = new QVBoxLayout(groupBox);
  groupLayout->addWidget(groupList_);
  groupLayout->addWidget(asciiLabel_);
  groupLayout->addLayout(buttons);
  groupLayout->addStretch(1);
  return groupBox;
}

QGroupBox* MainWindow::BuildLabelBox(QWidget* parent) {
  // Box 124: the link label and the CPU label, right-aligned.
  auto* labelBox = new QGroupBox(parent);
  TagControl(labelBox, ID_LABEL_BOX);
  linkLabel_ = new QLabel(labelBox);
  TagControl(linkLabel_, ID_LINK_LABEL);
  cpuLabel_ = new QLabel(labelBox);
  TagControl(cpuLabel_, ID_CPU_LABEL);
  const QFontMetrics fm(font());
  for (QLabel* label : {linkLabel_, cpuLabel_}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("CPU : Redundancy-B")));
    label->setMinimumHeight(fm.height());
  }
  auto* labelLayout = new QVBoxLayout(labelBox);
  labelLayout->addWidget(linkLabel_);
  labelLayout->addWidget(cpuLabel_);
  return labelBox;
}

QGroupBox* MainWindow::BuildFrameBox(QWidget* parent) {
  // The receive and the send list side by side.
  auto* frameBox = new QGroupBox(tr("Frame List"), parent);
  receiveList_ = new FrameListWidget(frameBox);
  TagControl(receiveList_, ID_RECEIVE_LIST);
  sendList_ = new FrameListWidget(frameBox);
  TagControl(sendList_, ID_SEND_LIST);
  receiveList_->setAccessibleName(tr("Receive frames"));
  sendList_->setAccessibleName(tr("Send frames"));
  auto* frameLayout = new QGridLayout(frameBox);
  auto* receiveLabel = new QLabel(tr("Receive :"), frameBox);
  auto* sendLabel = new QLabel(tr("Send :"), frameBox);
  receiveLabel->setBuddy(receiveList_);
  sendLabel->setBuddy(sendList_);
  frameLayout->addWidget(receiveLabel, 0, 0);
  frameLayout->addWidget(sendLabel, 0, 1);
  const QFontMetrics fm(font());
  int column = 0;
  for (QListWidget* list : {receiveList_, sendList_}) {
    const int id = list == receiveList_ ? ID_RECEIVE_LIST : ID_SEND_LIST;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(fm.averageCharWidth() * 26);
    list->setMinimumHeight(fm.height() * 10);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list, id] {
      if (!list->selectedItems().isEmpty()) Dispatch(id, NOTIFY_SELCHANGE);
    });
    frameLayout->addWidget(list, 1, column++);
  }
  return frameBox;
}

QGroupBox* MainWindow::BuildFramePanel(QWidget* parent) {
  // Frame information: caption 119, summary 118, segment lines 121, the strip and Try Frame.
  panel_ = new QGroupBox(parent);
  TagControl(panel_, ID_FRAME_PANEL);
  const QFontMetrics fm(font());
  summary_ = new QLabel(panel_);
  TagControl(summary_, ID_FRAME_SUMMARY);
  summary_->setWordWrap(true);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Two lines whatever the frame: the lists above keep their height as frames are chosen.
  summary_->setFixedHeight(fm.lineSpacing() * 2);
  segments_ = new QPlainTextEdit(panel_);
  TagControl(segments_, ID_SEGMENT_TEXT);
  segments_->setReadOnly(true);
  segments_->setAccessibleName(tr("Segments of the selected frame"));
  segments_->setLineWrapMode(QPlainTextEdit::NoWrap);
  segments_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  segments_->setTabStopDistance(QFontMetrics(segments_->font()).horizontalAdvance(QStringLiteral("ARRAY ")));
  // Room for the eight segment lines a frame can have; more height goes to the lists.
  const int lines = QFontMetrics(segments_->font()).lineSpacing();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  segments_->setFixedHeight(lines * 9 + scrollBar);
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->addWidget(summary_);
  panelLayout->addWidget(segments_, 1);
  panelLayout->addWidget(BuildStrip(panel_, fm.averageCharWidth() * 100));
  // The shown frame tried offline: its telegram, or what telegrams it takes.
  tryFrame_ = new QPushButton(tr("&Try Frame..."), panel_);
  tryFrame_->setEnabled(false);
  connect(tryFrame_, &QPushButton::clicked, this, [this] { subsystems_.Open(WINDOW_TRY_FRAME, this); });
  auto* tryRow = new QHBoxLayout;
  tryRow->addStretch(1);
  tryRow->addWidget(tryFrame_);
  panelLayout->addLayout(tryRow);
  return panel_;
}

FrameStripView* MainWindow::BuildStrip(QWidget* parent, int width) {
  auto* strip = new FrameStripView(parent);
  // The room of a frame with a CONST segment and its link, kept while no frame is
  // shown: choosing a frame then takes nothing from the lists above.
  FrameShape sample;
  StripSegment segment;
  segment.kind = CONST;
  segment.length = 32;
  segment.kindText = "CONST";
  segment.lengthText = "32 byte";
  segment.dataText = "00";
  sample.segments.push_back(segment);
  sample.linkText = "Immediate Response: -";
  strip->SetShape(sample);
  strip->setMinimumHeight(strip->heightForWidth(width));
  strip->SetShape({});
  return strip;
}

// Queued, so the caller returns before the command runs and a key press can first reach its
// widget. A call still waiting when the window is destroyed is dropped.
void MainWindow::PostCommand(int id) {
  QMetaObject::invokeMethod(
      this, [this, id] { Dispatch(id); }, Qt::QueuedConnection);
}

void MainWindow::Dispatch(int id, int code) {
  if (!shell_) return;
  shell_->Dispatch(id, code);
  const bool opened = id == CMD_OPEN || id == CMD_NEW || (id >= CMD_RECENT_FILE && id <= CMD_CLEAR_RECENT);
  KeepFocus(opened, opened || id == CMD_SAVE || id == CMD_SAVE_AS);
}

void MainWindow::KeepFocus(bool toGroups, bool afterFileDialog) {
  // A new project starts at its groups; otherwise the focus stays where it was,
  // unless what held it has gone (hidden, disabled, or nothing at all).
  QWidget* focus = focusWidget();
  const bool lost = !focus || !focus->isVisible() || !focus->isEnabled();
  if (afterFileDialog) {
    // For a short while after a file dialog or a drop, the window is made active
    // again if nothing else is.
    reactivateUntil_ = QDeadlineTimer(1000);
    Reactivate();
  }
  if (toGroups || lost) groupList_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::Reactivate() {
  if (QApplication::activeWindow() || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
  // Once a dialog has gone, the window manager may give this window the keyboard
  // while Qt has taken it for inactive (a focus-out of the dialog handled after the
  // focus-in): keys would then reach nothing and a screen reader would say nothing.
  // Asking the window manager is not enough, as this window has its focus already.
  activateWindow();
  QApplication::setActiveWindow(this);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    // Back in the window: the project's file may have changed on disk meanwhile. After
    // the event: a box shown from inside it would take the activation away again.
    if (shell_)
      QTimer::singleShot(0, this, [this] {
        if (shell_ && isActiveWindow() && !QApplication::activeModalWidget()) shell_->WindowActivated();
      });
    return;
  }
  if (reactivateUntil_.hasExpired()) return;
  QMetaObject::invokeMethod(
      this, [this] { Reactivate(); }, Qt::QueuedConnection);
}

QAction* MainWindow::CommandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

namespace {

constexpr const char* kPlacementSection = "Window";

}  // namespace

MainWindow::Placement MainWindow::TakePlacement() const {
  Placement p;
  p.projectPath = projectPath_ ? projectPath_() : std::string();
  // Geometry and state are binary, and Base64 turns them into text that fits a settings entry.
  p.geometry = saveGeometry().toBase64().toStdString();
  p.state = saveState().toBase64().toStdString();
  // "2,-1,4" is the third group, no current line in the receive list and the fifth line of the
  // send list.
  p.selection = QStringLiteral("%1,%2,%3")
                    .arg(groupList_->currentIndex())
                    .arg(receiveList_->currentRow())
                    .arg(sendList_->currentRow())
                    .toStdString();
  return p;
}

void MainWindow::SavePlacement(const Placement& p) {
  if (!placement_) return;
  // One write: a kill part way must not pair one project's selection with another's.
  placement_->WriteStrings({{kPlacementSection, "Geometry", p.geometry},
                            {kPlacementSection, "State", p.state},
                            {kPlacementSection, "Selection", p.selection},
                            {kPlacementSection, "SelectionOf", p.projectPath}});
}

void MainWindow::RestorePlacement(const std::string& projectPath) {
  if (!placement_) return;
  auto read = [this](const char* key) {
    return QByteArray::fromBase64(QByteArray::fromStdString(placement_->GetString(kPlacementSection, key, "", 4096)));
  };
  // The docks first: showing one after the size was set would grow the window.
  const QByteArray state = read("State");
  if (!state.isEmpty()) restoreState(state);
  const QByteArray geometry = read("Geometry");
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  // Remembered on another screen, at another DPI or in another arrangement of screens.
  FitToScreen(*this);
  if (projectPath.empty() || placement_->GetString(kPlacementSection, "SelectionOf", "", 4096) != projectPath) return;
  const QStringList at =
      QString::fromStdString(placement_->GetString(kPlacementSection, "Selection", "", 64)).split(QLatin1Char(','));
  if (at.size() != 3) return;
  // Through the lists, as a user's choice: the logic follows each.
  const int group = at[0].toInt();
  if (group >= 0 && group < groupList_->count() && group != groupList_->currentIndex())
    groupList_->setCurrentIndex(group);
  for (auto [list, row] : {std::pair{receiveList_, at[1].toInt()}, std::pair{sendList_, at[2].toInt()}}) {
    if (row < 0 || row >= list->count() - 1) continue;  // the last line adds a frame
    list->setCurrentRow(row);
    break;
  }
}

void MainWindow::QuitUnattended() {
  if (unattended_) return;
  unattended_ = true;
  Unwind();
}

void MainWindow::QuitAsked() {
  if (quitting_ || unattended_) return;
  if (!QApplication::activeModalWidget()) {
    close();
    return;
  }
  // Cancelling a transfer may leave a block incomplete in the module: the user who
  // asked to quit in the middle of one says so once more. A window of the editor
  // with nothing under way goes as its Cancel would.
  quitting_ = true;
  const bool cancel = !subsystems_.OperationRunning() || (shell_ && shell_->AskCancelAndQuit(QApplication::activeModalWidget()));
  if (!cancel) {
    quitting_ = false;
    return;
  }
  Unwind();
}

void MainWindow::Unwind() {
  subsystems_.CancelOperation();
  auto* unwind = new QTimer(this);
  connect(unwind, &QTimer::timeout, this, [this, unwind] {
    // A dialog of the operation refuses to go while its exchange runs: asked again
    // until the cancelled exchange has ended.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      subsystems_.CancelOperation();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
      return;
    }
    if (shell_ && shell_->LineBusy()) {
      subsystems_.CancelOperation();
      return;
    }
    unwind->stop();
    unwind->deleteLater();
    // Asked by the user: the save prompt may still keep the window open.
    if (!close()) quitting_ = false;
  });
  unwind->start(20);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const bool first = !closed_;
  const Placement placement = TakePlacement();  // before the close sequence empties the lists
  if (closed_ || !shell_ || shell_->Close(unattended_)) {
    // Kept only when the window does close (and the settings were written).
    if (first && shell_ && shell_->SettingsWritten()) SavePlacement(placement);
    closed_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double click on a line, after its first click selected it. Taken here rather
  // than from the view's own signal, which a focus change on the first click can lose.
  for (QListWidget* list : {receiveList_, sendList_}) {
    if (watched != list->viewport() || event->type() != QEvent::MouseButtonDblClick) continue;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Another button, or a click on the empty area below the lines, is left to the view. The
    // position is relative to the viewport, as itemAt expects.
    if (mouse->button() != Qt::LeftButton || !list->itemAt(mouse->position().toPoint())) return false;
    Dispatch(list == receiveList_ ? ID_RECEIVE_LIST : ID_SEND_LIST, NOTIFY_DBLCLK);
    // Taken, so that the view does not handle the same double click as well.
    return true;
  }
  if (watched == receiveList_ || watched == sendList_) {
    const int id = watched == receiveList_ ? ID_RECEIVE_LIST : ID_SEND_LIST;
    if (event->type() == QEvent::FocusIn) {
      // Reported but not taken: the event goes on to the list, which still needs it to draw its
      // focus.
      Dispatch(id, NOTIFY_SETFOCUS);
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Key_Enter is the one on the keypad. Both act as the OK command and do not reach the list.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Dispatch(ID_OK);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

QListWidget* MainWindow::ListOf(int control) const {
  if (control == ID_RECEIVE_LIST) return receiveList_;
  if (control == ID_SEND_LIST) return sendList_;
  // Any other control has no list; the callers turn this into line -1 or do nothing.
  return nullptr;
}

Owner MainWindow::WindowOwner() { return this; }

void MainWindow::ShowGroupList(const GroupList& groups) {
  // Clearing, adding the first name and setting the index can each change the current index, and
  // each would reach Dispatch as a choice by the user. An index of -1 shows no group.
  QSignalBlocker block(groupList_);
  groupList_->clear();
  for (const std::string& name : groups.names) groupList_->addItem(ModelText(name));
  groupList_->setCurrentIndex(groups.selected);
}

void MainWindow::ShowFrameLists(const FrameLists& lists) {
  for (auto [widget, list] : {std::pair{receiveList_, &lists.receive}, std::pair{sendList_, &lists.send}}) {
    QSignalBlocker block(widget);
    widget->clear();
    for (const std::string& line : list->lines) widget->addItem(ModelText(line));
    // After the clearing no row is current, so -1 needs no call.
    if (list->selected >= 0) widget->setCurrentRow(list->selected);
  }
}

void MainWindow::ShowFrameInfo(const FrameInfo& info) {
  // A group box title takes & as a mnemonic; a frame name is shown as it is.
  panel_->setTitle(ModelText(info.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  summary_->setText(ModelText(info.summary));
  segments_->setPlainText(PanelText(info.segments));
  // Found by its type, so the panel must hold just one such view.
  panel_->findChild<FrameStripView*>()->SetShape(info.shape);
  // A slot of -1 means that the panel shows no frame, and there is nothing to try.
  tryFrame_->setEnabled(info.slot >= 0);
}

void MainWindow::ShowAsciiLabel(const std::string& text) { asciiLabel_->setText(ModelText(text)); }

void MainWindow::ShowTitle(const std::string& text) {
  // "[*]" is Qt's placeholder for the modified mark; a file named "*" must still show.
  QString title = QString::fromStdString(text);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title);
}

void MainWindow::ShowLinkLabel(const std::string& text) { linkLabel_->setText(QString::fromStdString(text)); }
void MainWindow::ShowCpuLabel(const std::string& text) { cpuLabel_->setText(QString::fromStdString(text)); }

void MainWindow::ShowUndoNames(const std::string& undo, const std::string& redo) {
  // "Undo Delete Frame 'Ans&1'": the step the item takes, its name's & shown as it is.
  for (auto [id, name, text] : {std::tuple{CMD_UNDO, &undo, QCoreApplication::translate("MainWindow", "&Undo")},
                                std::tuple{CMD_REDO, &redo, QCoreApplication::translate("MainWindow", "&Redo")}}) {
    QAction* action = CommandAction(id);
    if (!action) continue;
    QString named = ModelText(*name);
    named.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Built from the plain text each time, so an earlier step's name does not pile up and an empty
    // name brings back the bare "Undo" or "Redo".
    action->setText(named.isEmpty() ? text : text + QLatin1Char(' ') + named);
  }
}

void MainWindow::ShowMenuState(const MenuState& state) {
  // The items are set before the popups, whose own state is derived from them.
  for (auto& [id, action] : actions_) action->setEnabled(CommandEnabled(state, id));
  // A popup whose every item is grayed is grayed itself (E-Mail for ORNA).
  for (QMenu* popup : popups_) {
    bool any = false;
    // A separator is an action that reports itself enabled; counted, it would keep a popup of
    // grayed items open to use.
    for (QAction* item : popup->actions()) any = any || (!item->isSeparator() && item->isEnabled());
    popup->menuAction()->setEnabled(any);
  }
}

void MainWindow::ShowRecentFiles(const std::vector<std::string>& paths) {
  recentMenu_->clear();
  for (size_t i = 0; i < paths.size(); ++i) {
    QString path = QString::fromStdString(paths[i]);
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a path's & is no mnemonic
    // The first path reads "&1 path", so its digit is the key that picks it. The path is put in
    // last, so a "%1" within it is not taken for a placeholder.
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    // Room for eight paths: index 7 gives 477, and a ninth would get 478, the id of the clearing
    // command. Callers must pass no more than that.
    const int id = CMD_RECENT_FILE + int(i);
    TagControl(action, id);
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  }
  if (!paths.empty()) {
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QCoreApplication::translate("MainWindow", "&Clear Recent Files"));
    TagControl(clear, CMD_CLEAR_RECENT);
    connect(clear, &QAction::triggered, this, [this] { Dispatch(CMD_CLEAR_RECENT); });
  }
  recentMenu_->menuAction()->setEnabled(!paths.empty());
}

namespace {

// The one local file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data) {
  // Several files at once are refused as a whole, since one window holds one project.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt sends no drop event for the drag.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty() || !shell_) return;
  event->acceptProposedAction();
  // After the drop has ended, so that the save prompt does not run inside it.
  QMetaObject::invokeMethod(
      this,
      [this, file = path.toStdString()] {
        if (shell_ && shell_->OpenFile(file) == 0) KeepFocus(true, true);
      },
      Qt::QueuedConnection);
}

int MainWindow::FocusedControl() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != this) return 0;  // another dialog, a message box, a popup
  // The focus can sit on a child of one of these widgets, so a child answers with the id of the
  // control around it.
  for (QWidget* w : std::initializer_list<QWidget*>{groupList_, receiveList_, sendList_})
    if (focus == w || w->isAncestorOf(focus)) return w->property("controlId").toInt();
  // A widget without the property gives 0, the same answer as no focus in this window.
  return focus->property("controlId").toInt();
}

int MainWindow::SelectedLine(int control) {
  if (control == ID_GROUP_LIST) return groupList_->currentIndex();
  QListWidget* list = ListOf(control);
  if (!list) return -1;
  const QList<QListWidgetItem*> items = list->selectedItems();
  // The selected line, or -1 when none is; CaretLine can still give a line then.
  return items.isEmpty() ? -1 : list->row(items.constFirst());
}

int MainWindow::CaretLine(int control) {
  QListWidget* list = ListOf(control);
  // The current row outlives a cleared selection, so it can differ from SelectedLine. Deletion
  // works on this one.
  return list ? list->currentRow() : -1;
}

void MainWindow::SelectLine(int control, int line) {
  QListWidget* list = ListOf(control);
  if (!list) return;
  // A line set by the logic must not come back to it as a user's choice.
  QSignalBlocker block(list);
  if (line < 0)
    list->clearSelection();
  else
    list->setCurrentRow(line);
}

int MainWindow::RunTypeDialog(int kind) { return orna::RunTypeDialog(this, kind); }
bool MainWindow::OpenWindow(int id) { return subsystems_.Open(id, this); }
bool MainWindow::CheckBeforeWrite() { return subsystems_.CheckBeforeWrite(); }
void MainWindow::RequestClose() { close(); }

}  // namespace orna
