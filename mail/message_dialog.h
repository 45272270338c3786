// Dialog 1500 "E-Mail Message": a message's title and its items.
#pragma once

#include <QDialog>

#include "mail/mail_messages.h"

class QLineEdit;
class QListWidget;

namespace orna {

class MessageDialog : public QDialog {
  Q_OBJECT

 public:
  MessageDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, int slot);

  void accept() override;
  // Cancel, Esc and the close box: the item changes stay, the title does not.
  void reject() override;

 private:
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void RunItemEditor(int16_t mode, int caret);
  void FillItems();

  ProjectModel& model_;
  MessagePort& messages_;
  MessageEditor editor_;
  QLineEdit* title_;
  QListWidget* items_;
};

}  // namespace orna
