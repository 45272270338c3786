// A dialog that stays open while a transfer it started runs: Cancel, Esc and the
// close box do nothing until the transfer is over.
#pragma once

#include <QDialog>

class QCloseEvent;

namespace orna {

class BusyDialog : public QDialog {
 public:
  using QDialog::QDialog;

  bool Busy() const { return busy_; }
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void MarkBusy(bool busy) { busy_ = busy; }

 private:
  bool busy_ = false;
};

}  // namespace orna
