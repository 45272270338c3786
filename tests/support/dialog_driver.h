// Drives the real dialogs under the offscreen platform as a user would: controls
// found by resource id, clicks and typing, the focus a check leaves behind, and
// a hook that acts on a modal dialog from inside its own event loop.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "support/qt_app.h"
#include "widgets/dialog_support.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orna::testing {

// The fixture of the dialog tests: the application is there before the first widget.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() { TestApp<QApplication>(); }
};

// The control below `root` with that id; none fails the test.
template <class W = QWidget>
W* Control(QWidget* root, int id) {
  W* w = FindControl<W>(root, id);
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}
template <class W = QWidget>
W* Control(QWidget& root, int id) {
  return Control<W>(&root, id);
}

inline void Click(QWidget* root, int id) {
  if (QWidget* control = Control(root, id)) QTest::mouseClick(control, Qt::LeftButton);
}
inline void Click(QWidget& root, int id) { Click(&root, id); }

// Replaces an edit's text the way typing does (validators and limits apply).
inline void Type(QWidget* root, int id, const QString& text) {
  auto* edit = Control<QLineEdit>(root, id);
  if (!edit) return;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}
inline void Type(QWidget& root, int id, const QString& text) { Type(&root, id, text); }

// Puts the text into an edit at once, as a program does: no key is pressed.
inline void SetEditText(QWidget* root, int id, const QString& text) {
  if (auto* edit = Control<QLineEdit>(root, id)) edit->setText(text);
}

inline QString Text(QWidget* root, int id) {
  auto* edit = Control<QLineEdit>(root, id);
  return edit ? edit->text() : QString();
}

// The width an edit has for its text: inside its frame, text margins and the
// two-pixel margin a line edit keeps on either side.
inline int TextRoom(const QLineEdit* edit) {
  QMargins m = edit->textMargins();
  return edit->contentsRect().width() - m.left() - m.right() - 4;
}

inline QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}
inline QStringList Lines(QWidget* root, int id) {
  auto* list = Control<QListWidget>(root, id);
  return list ? Lines(list) : QStringList();
}

// Makes the rows the selection of the list, the first of them the caret line.
inline void SelectRows(QWidget* root, int id, std::initializer_list<int> rows) {
  auto* list = Control<QListWidget>(root, id);
  if (!list) return;
  list->clearSelection();
  bool first = true;
  for (int row : rows) {
    if (first)
      list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
      list->item(row)->setSelected(true);
    first = false;
  }
}

// Shows the dialog as the user would see it, active, so that focus moves are real.
inline bool ShowActive(QWidget& dialog) {
  TestApp<QApplication>();
  dialog.show();
  dialog.activateWindow();
  return QTest::qWaitForWindowActive(&dialog);
}

// The control the check named has the focus with its whole text selected.
inline ::testing::AssertionResult FocusedAndSelected(QWidget& dialog, int id) {
  QWidget* control = FindControl(&dialog, id);
  if (!control) return ::testing::AssertionFailure() << "no control " << id;
  if (QApplication::focusWidget() != control) {
    QWidget* f = QApplication::focusWidget();
    return ::testing::AssertionFailure() << "focus on " << (f ? f->objectName().toStdString() : "nothing");
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->selectedText() != edit->text())
    return ::testing::AssertionFailure() << "selected '" << edit->selectedText().toStdString() << "' of '"
                                         << edit->text().toStdString() << "'";
  return ::testing::AssertionSuccess();
}

// Acts on a modal dialog from inside its own event loop: once it is up and
// active (the one with the id `dialogId` when an id is given, else
// the active modal dialog), runs the step on it, once. A dialog the step leaves open is
// closed, so that the test cannot hang, and fails the test unless the step may
// leave it open. A dialog that never opens leaves ran() false.
class OnModal {
 public:
  enum LeftOpen { LEFT_OPEN_FAILS, LEFT_OPEN_IS_REJECTED };

  explicit OnModal(std::function<void(QDialog*)> step, LeftOpen leftOpen = LEFT_OPEN_FAILS)
      : OnModal(QString(), std::move(step), leftOpen) {}
  OnModal(int dialogId, std::function<void(QDialog*)> step)
      : OnModal(ControlName(dialogId), std::move(step), LEFT_OPEN_FAILS) {}
  OnModal(const OnModal&) = delete;
  OnModal& operator=(const OnModal&) = delete;

  bool ran() const { return ran_; }

 private:
  OnModal(QString name, std::function<void(QDialog*)> step, LeftOpen leftOpen)
      : name_(std::move(name)), step_(std::move(step)), leftOpen_(leftOpen) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(kPollMs);
  }

  QDialog* Open() const {
    if (name_.isEmpty()) return qobject_cast<QDialog*>(QApplication::activeModalWidget());
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (d && d->objectName() == name_ && d->isVisible() && d->isModal()) return d;
    }
    return nullptr;
  }

  void Poll() {
    QDialog* dialog = Open();
    if (!dialog || !dialog->isVisible()) return;
    // A user acts on the active window, where the keys go; should the platform
    // never make the dialog active, the step runs all the same a little later.
    if (!dialog->isActiveWindow() && ++inactivePolls_ < kInactivePollsMax) return;
    timer_.stop();
    ran_ = true;
    step_(dialog);
    if (!dialog->isVisible()) return;
    if (leftOpen_ == LEFT_OPEN_IS_REJECTED) {
      dialog->reject();
      return;
    }
    ADD_FAILURE() << "dialog " << dialog->objectName().toStdString() << " was left open";
    dialog->done(QDialog::Rejected);
  }

  static constexpr int kPollMs = 5;
  static constexpr int kInactivePollsMax = 40;

  QString name_;
  std::function<void(QDialog*)> step_;
  LeftOpen leftOpen_;
  QTimer timer_;
  int inactivePolls_ = 0;
  bool ran_ = false;
};

}  // namespace orna::testing
