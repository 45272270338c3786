#include "widgets/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace orna {
namespace {

constexpr const char* kAnnouncerName = "screenReaderAnnouncer";

// A notification a screen reader speaks as it shows; it is never seen.
class Announcer final : public QWidget {
 public:
  explicit Announcer(QWidget* window) : QWidget(window) {
    setObjectName(QString::fromLatin1(kAnnouncerName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1, 1);
    hide();
  }
};

// The class name the factory is asked about is the meta object's; a widget class
// without Q_OBJECT answers with its base's, so the name is checked by object name.
QAccessibleInterface* NotificationByName(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || object->objectName() != QLatin1String(kAnnouncerName)) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

void InstallNotificationRole() {
  static const bool installed = (QAccessible::installFactory(&NotificationByName), true);
  (void)installed;
}

void SendFocusToCurrentLine(QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  if (!current.isValid() || !view->hasFocus() || !QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
  const int child = cell ? iface->indexOfChild(cell) : -1;
  if (child < 0) return;
  QAccessibleEvent event(view, QAccessible::Focus);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}

// After the view's own focus event, which names only the view.
class CurrentLineOnFocus final : public QObject {
 public:
  explicit CurrentLineOnFocus(QAbstractItemView* view) : QObject(view), view_(view) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(
          this,
          [view = QPointer(view_)] {
            if (view) SendFocusToCurrentLine(view);
          },
          Qt::QueuedConnection);
    return false;
  }

 private:
  QAbstractItemView* view_;
};

class ReturnPresses final : public QObject {
 public:
  explicit ReturnPresses(QPushButton* button) : QObject(button), button_(button) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !button_->isEnabled()) return false;
    button_->click();
    return true;
  }

 private:
  QPushButton* button_;
};

void DescribeByCurrentItem(QComboBox* combo) {
  const QString own = combo->accessibleDescription();
  auto describe = [combo, own] {
    const QString item = combo->currentText();
    combo->setAccessibleDescription(own.isEmpty() ? item : item.isEmpty() ? own : item + QStringLiteral(". ") + own);
  };
  QObject::connect(combo, &QComboBox::currentTextChanged, combo, describe);
  describe();
}

}  // namespace

void ServeScreenReaders(QWidget* root) {
  for (QLabel* label : root->findChildren<QLabel*>())
    if (auto* combo = qobject_cast<QComboBox*>(label->buddy()); combo && !combo->isEditable())
      DescribeByCurrentItem(combo);
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
    if (qobject_cast<QComboBox*>(view->parentWidget()) || view->window() != root->window()) continue;  // a popup
    view->installEventFilter(new CurrentLineOnFocus(view));
  }
  for (QPushButton* button : root->findChildren<QPushButton*>()) button->installEventFilter(new ReturnPresses(button));
}

void Announce(QWidget* widget, const QString& text) {
  if (!widget) return;
  InstallNotificationRole();
  QWidget* window = widget->window();
  QWidget* announcer = window->findChild<QWidget*>(QString::fromLatin1(kAnnouncerName), Qt::FindDirectChildrenOnly);
  if (!announcer) announcer = new Announcer(window);
  announcer->hide();
  announcer->setAccessibleName(text);
  announcer->show();
}

QString LastAnnouncement(const QWidget* widget) {
  if (!widget) return {};
  const auto* announcer =
      widget->window()->findChild<QWidget*>(QString::fromLatin1(kAnnouncerName), Qt::FindDirectChildrenOnly);
  return announcer ? announcer->accessibleName() : QString();
}

void AnnounceCurrentLine(QAbstractItemView* view) { SendFocusToCurrentLine(view); }

}  // namespace orna
