// The application object of a dialog test program, made on first use (so that
// listing the tests needs no display), and the helpers the dialog tests share.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "views/dialog_support.h"

namespace orna::testing {

inline QApplication& DialogTestApp() {
  static int argc = 1;
  static char name[] = "dialog_test";
  static char* argv[] = {name, nullptr};
  // Dialog tests never need a display, whatever the runner passed on.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Left alive on purpose: Qt's own statics go after it at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Shows the dialog as the user would see it, active, so that focus moves are real.
inline bool ShowActive(QWidget& dialog) {
  DialogTestApp();
  dialog.show();
  dialog.activateWindow();
  return QTest::qWaitForWindowActive(&dialog);
}

template <class T>
T* Control(QWidget& dialog, int id) {
  return qobject_cast<T*>(FindControl(&dialog, id));
}

// Replaces an edit's text the way typing does (validators and limits apply).
inline void Type(QWidget& dialog, int id, const QString& text) {
  QLineEdit* edit = Control<QLineEdit>(dialog, id);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

inline void Click(QWidget& dialog, int id) { QTest::mouseClick(FindControl(&dialog, id), Qt::LeftButton); }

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

// Runs `drive` on the modal dialog once its loop runs. A dialog that `drive`
// leaves open fails the test and is closed, so that the test cannot hang.
inline void WhenModal(std::function<void(QWidget&)> drive) {
  QTimer::singleShot(0, [drive] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    drive(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      modal->reject();
    }
  });
}

}  // namespace orna::testing
