// Dialog 1300 "Edit Address": one user of the address book.
#pragma once

#include <QDialog>

#include "mail/address_book.h"

class QLineEdit;

namespace orna {

class UserDialog : public QDialog {
  Q_OBJECT

 public:
  UserDialog(QWidget* parent, ProjectModel& model, int entry);

  void accept() override;

 private:
  ProjectModel& model_;
  int entry_;
  QLineEdit* name_;
  QLineEdit* address_;
};

}  // namespace orna
