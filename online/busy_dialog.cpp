/*
 * Both ways of closing test one flag before they hand over to QDialog.
 */
#include "online/busy_dialog.h"

#include <QCloseEvent>

namespace orna {

void BusyDialog::reject() {
  if (!busy_) QDialog::reject();
}

void BusyDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace orna
