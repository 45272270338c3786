// Dialog 1400 "E-Mail Message List": the 128 message slots.
#pragma once

#include <QDialog>

#include "mail/mail_messages.h"

class QListWidget;

namespace orna {

class MessageListDialog : public QDialog {
  Q_OBJECT

 public:
  MessageListDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);

 private:
  void OnEdit();
  void OnDelete();
  void RefreshLine(int slot);

  ProjectModel& model_;
  MessagePort& messages_;
  QListWidget* list_;
};

}  // namespace orna
