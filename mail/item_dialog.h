// Dialog 1600 "E-Mail": one item of a message, added (ADD_MAIL_ITEM) or edited
// (EDIT_MAIL_ITEM) as the message editor asks.
#pragma once

#include <QDialog>

#include "mail/mail_messages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orna {

class FieldChecks;

class ItemDialog : public QDialog {
  Q_OBJECT

 public:
  ItemDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, MessageEditor& editor, int mode, int caret);
  ~ItemDialog() override;

  void accept() override;
  // The line of the stored item, after OK.
  int storedRow() const { return storedRow_; }

 private:
  void EnableFields();

  ProjectModel& model_;
  MessagePort& messages_;
  MessageEditor& editor_;
  int mode_;
  int caret_;
  int storedRow_ = -1;
  QComboBox* type_;
  QLineEdit* length_;
  QLineEdit* data_;
  QCheckBox* lineFeed_;
  FieldChecks* checks_ = nullptr;
};

}  // namespace orna
