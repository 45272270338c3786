// Dialog 1000 "Remote Setting": the module's remote parameters, read and written
// on a channel of their own. Starts with the defaults at every opening.
#pragma once

#include <QDialog>

#include "online/remote.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orna {

class RemoteDialog final : public QDialog {
 public:
  RemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages);

  RemoteForm Form() const;
  void ShowForm(const RemoteForm& form);

 private:
  void Read();
  void Write();

  LinkState& link_;
  MessagePort& messages_;
  bool busy_ = false;
  QLineEdit* self_ = nullptr;
  QLineEdit* mother_ = nullptr;
  QLineEdit* interval_ = nullptr;
  QComboBox* emergency_ = nullptr;
  QComboBox* media_ = nullptr;
};

}  // namespace orna
