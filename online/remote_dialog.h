// Dialog 1000 "Remote Setting": the module's remote parameters, read and written
// on a link of their own, off the window's thread. Starts with the defaults at
// every opening.
#pragma once

#include "online/busy_dialog.h"

#include "online/remote.h"
#include "online/window_thread.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orna {

// While an exchange runs, Close, Escape and the close box wait for it.
class RemoteDialog final : public BusyDialog {
 public:
  RemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages);

  RemoteForm Form() const;
  void ShowForm(const RemoteForm& form);

 private:
  void Read();
  void Write();

  LinkState& link_;
  WindowThreadMessages messages_;
  Link line_;  // opened for each exchange
  QLineEdit* self_ = nullptr;
  QLineEdit* mother_ = nullptr;
  QLineEdit* interval_ = nullptr;
  QComboBox* emergency_ = nullptr;
  QComboBox* media_ = nullptr;
};

}  // namespace orna
