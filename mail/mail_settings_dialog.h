// Dialog 1100 "E-Mail": the e-mail settings of the project.
#pragma once

#include <QDialog>
#include <array>

#include "mail/mail_settings.h"

class QCheckBox;
class QLineEdit;

namespace orna {

class FieldChecks;

class MailSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  MailSettingsDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);
  ~MailSettingsDialog() override;

  void accept() override;

 private:
  // The three controls of one event. Qt's parent and child ownership deletes them, so the pointers
  // are plain.
  struct EventRow {
    QCheckBox* check;
    QLineEdit* address;
    QLineEdit* message;
  };

  void Show(const MailSettingsForm& form);
  MailSettingsForm Read() const;

  // Held by reference, not owned: the model and the message port must outlive the dialog.
  ProjectModel& model_;
  MessagePort& messages_;
  QCheckBox* useEmail_;
  QLineEdit* userName_;
  QLineEdit* mailAddress_;
  QLineEdit* pop3_;
  QLineEdit* smtp_;
  QLineEdit* userId_;
  QLineEdit* password_;
  QLineEdit* readInterval_;
  QLineEdit* scanTime_;
  // Indexed by MailEvent, in step with kEventControls and MailSettingsForm::events.
  std::array<EventRow, kMailEvents> events_;
  // Set at the end of the constructor, once the fields its callback reads are filled.
  FieldChecks* checks_ = nullptr;
};

}  // namespace orna
