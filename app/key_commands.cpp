#include "app/key_commands.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/ids.h"
#include "app/main_window.h"

namespace orna {

KeyCommandFilter::KeyCommandFilter(MainWindow* target) : target_(target) { qApp->installEventFilter(this); }

KeyCommandFilter::~KeyCommandFilter() {
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyCommandFilter::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches its window once, then each widget it propagates through:
  // taking it at the window counts every press exactly once.
  if (event->type() == QEvent::KeyPress && watched->isWindowType() && target_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) target_->PostCommand(CMD_INSERT_KEY);
    if (key == Qt::Key_Delete) target_->PostCommand(CMD_DELETE_KEY);
  }
  return false;
}

}  // namespace orna
