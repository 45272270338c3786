// Dialog 1700 "Edit Group": a group's name and its member users.
#pragma once

#include <QDialog>

#include "mail/address_book.h"

class QLineEdit;
class QListWidget;

namespace orna {

class GroupDialog : public QDialog {
  Q_OBJECT

 public:
  GroupDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, int entry);

  void accept() override;

 private:
  void OnSelect();
  void OnRemove();
  void FillMembers();

  ProjectModel& model_;
  MessagePort& messages_;
  int entry_;
  UserGroupForm form_;
  QLineEdit* name_;
  QListWidget* users_;
  QListWidget* members_;
};

}  // namespace orna
