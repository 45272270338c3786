// Drives the real e-mail dialogs under the offscreen platform: the one
// application object, controls found by resource id, and a hook that acts on a
// modal dialog once a button has opened it.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orna::testing {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "mail_dialogs_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

template <class W = QWidget>
W* Control(QWidget* dialog, int id) {
  W* w = dialog->findChild<W*>(QStringLiteral("id_%1").arg(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

inline void Click(QWidget* dialog, int id) {
  if (auto* b = Control<QPushButton>(dialog, id)) QTest::mouseClick(b, Qt::LeftButton);
}

inline void Type(QWidget* dialog, int id, const QString& text) {
  if (auto* e = Control<QLineEdit>(dialog, id)) e->setText(text);
}

inline QString Text(QWidget* dialog, int id) {
  auto* e = Control<QLineEdit>(dialog, id);
  return e ? e->text() : QString();
}

inline QStringList Lines(QWidget* dialog, int id) {
  QStringList lines;
  if (auto* list = Control<QListWidget>(dialog, id))
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Makes the rows the selection of the list, the first of them the caret line.
inline void SelectRows(QWidget* dialog, int id, std::initializer_list<int> rows) {
  auto* list = Control<QListWidget>(dialog, id);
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

// Acts on the modal dialog with the object name ("id_1300") once it is open.
// The step must close it. A dialog that never opens leaves ran() false.
class OnModal {
 public:
  OnModal(int dialogId, std::function<void(QDialog*)> step)
      : name_(QStringLiteral("id_%1").arg(dialogId)), step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || d->objectName() != name_ || !d->isVisible() || !d->isModal()) continue;
        timer_.stop();
        ran_ = true;
        step_(d);
        // Never leave a test hanging in a modal loop.
        if (d->isVisible()) {
          ADD_FAILURE() << name_.toStdString() << " was left open";
          d->done(QDialog::Rejected);
        }
        return;
      }
    });
    timer_.start(1);
  }
  bool ran() const { return ran_; }

 private:
  QString name_;
  std::function<void(QDialog*)> step_;
  QTimer timer_;
  bool ran_ = false;
};

}  // namespace orna::testing
