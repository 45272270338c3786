#include "mail/mail_settings_dialog.h"

#include "checks/field_checks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string_view>

#include "mail/view_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// A layout, not a box: the field stays a sibling of its label, which is how a
// screen reader finds the label of a field.
QHBoxLayout* WithUnit(QLineEdit* edit, const QString& unit) {
  // The row starts without a parent widget. Qt gives the edit and the unit label to the group box
  // once the row is added to a layout installed there, so the caller must add it and need not
  // delete anything.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit);
  row->addWidget(new QLabel(unit));
  // The stretch takes the spare width, so the unit stays right beside its field when the dialog is
  // widened.
  row->addStretch();
  return row;
}

// Names and servers hold up to 64 characters; the dialog opens showing 40 of them.
constexpr int kTextShown = 40;
constexpr int kNumberShown = 6;

// The event names as the translation tools see them.
constexpr const char* kEventNames[kMailEvents] = {QT_TRANSLATE_NOOP("orna::MailSettingsDialog", "RUN=>STOP"),
                                                  QT_TRANSLATE_NOOP("orna::MailSettingsDialog", "STOP=>RUN"),
                                                  QT_TRANSLATE_NOOP("orna::MailSettingsDialog", "ERROR")};
// Compares the two name tables while compiling. The names are written out twice because the
// translation tools collect only string literals, whereas kEventControls supplies the names for
// the report text. The string_view makes this a comparison of characters, not of pointers.
constexpr bool SameEventNames() {
  for (int e = 0; e < kMailEvents; ++e)
    if (std::string_view(kEventNames[e]) != kEventControls[size_t(e)].name) return false;
  return true;
}
// Renaming or reordering an event in just one table stops the build here, before a check box could
// carry the name of another event.
static_assert(SameEventNames());

}  // namespace

MailSettingsDialog::MailSettingsDialog(QWidget* parent, ProjectModel& model, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages) {
  setWindowTitle(tr("E-Mail"));
  TagControl(this, mail_ctl::kSettingsDialog);
  auto edit = [this](int id) { return MakeTextEdit(this, id); };

  useEmail_ = TagControl(new QCheckBox(tr("Use E-Mail"), this), mail_ctl::kUseEmail);
  userName_ = edit(mail_ctl::kUserName);
  mailAddress_ = edit(mail_ctl::kMailAddress);
  pop3_ = edit(mail_ctl::kPop3Server);
  smtp_ = edit(mail_ctl::kSmtpServer);
  userId_ = edit(mail_ctl::kUserId);
  password_ = edit(mail_ctl::kPassword);
  password_->setEchoMode(QLineEdit::Password);
  readInterval_ = edit(mail_ctl::kReadInterval);
  scanTime_ = edit(mail_ctl::kEventScanTime);
  for (QLineEdit* e : {userName_, mailAddress_, pop3_, smtp_, userId_, password_})
    ShowCharacters(e, kTextShown, FieldText::WORDS);
  for (QLineEdit* e : {readInterval_, scanTime_}) ShowCharacters(e, kNumberShown);

  auto* user = new QGroupBox(tr("User Information"), this);
  auto* userForm = new QFormLayout(user);
  AddLabeledRow(userForm, tr("User Name"), userName_);
  AddLabeledRow(userForm, tr("Mail Address"), mailAddress_);

  auto* server = new QGroupBox(tr("Server Information"), this);
  auto* serverForm = new QFormLayout(server);
  AddLabeledRow(serverForm, tr("POP3 Server"), pop3_);
  AddLabeledRow(serverForm, tr("SMTP Server"), smtp_);
  AddLabeledRow(serverForm, tr("User ID"), userId_);
  AddLabeledRow(serverForm, tr("Password"), password_);
  serverForm->addRow(LabelFor(readInterval_, tr("Read Interval"), server), WithUnit(readInterval_, tr("min")));

  auto* event = new QGroupBox(tr("Event Information"), this);
  auto* eventGrid = new QGridLayout(event);
  eventGrid->addWidget(LabelFor(scanTime_, tr("Event Scan Tiime"), event), 0, 0);
  eventGrid->addLayout(WithUnit(scanTime_, tr("sec (30~ )")), 0, 1, 1, 2);
  eventGrid->addWidget(new QLabel(tr("Address"), event), 1, 1);
  eventGrid->addWidget(new QLabel(tr("Message"), event), 1, 2);
  for (int e = 0; e < kMailEvents; ++e) {
    const MailEventControls& ids = kEventControls[e];
    // All three events show their numbers plainly; none of them is a secret.
    QString name = tr(kEventNames[e]);
    events_[e] = {TagControl(new QCheckBox(name, this), ids.check), edit(ids.address), edit(ids.message)};
    // One column heading serves three rows: each field is named by its event too.
    NameField(events_[e].address, tr("%1 Address").arg(name));
    NameField(events_[e].message, tr("%1 Message").arg(name));
    for (QLineEdit* number : {events_[e].address, events_[e].message}) ShowCharacters(number, kNumberShown);
    eventGrid->addWidget(events_[e].check, e + 2, 0);
    eventGrid->addWidget(events_[e].address, e + 2, 1);
    eventGrid->addWidget(events_[e].message, e + 2, 2);
  }

  QHBoxLayout* buttons = MakeOkCancelRow(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(useEmail_);
  layout->addWidget(user);
  layout->addWidget(server);
  layout->addWidget(event);
  layout->addLayout(buttons);

  Show(LoadMailSettings(model_.emailSettings));
  checks_ = new FieldChecks(this, [this] { return MailSettingsChecks(Read()); });
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// Counterpart of Read(): a field added to the form needs a line in both, or its loaded value would
// be lost at the next OK.
void MailSettingsDialog::Show(const MailSettingsForm& f) {
  useEmail_->setChecked(f.useEmail);
  userName_->setText(FromRecordText(f.userName));
  mailAddress_->setText(FromRecordText(f.mailAddress));
  pop3_->setText(FromRecordText(f.pop3Server));
  smtp_->setText(FromRecordText(f.smtpServer));
  userId_->setText(FromRecordText(f.userId));
  password_->setText(FromRecordText(f.password));
  readInterval_->setText(FromRecordText(f.readInterval));
  scanTime_->setText(FromRecordText(f.eventScanTime));
  for (int e = 0; e < kMailEvents; ++e) {
    events_[e].check->setChecked(f.events[e].enabled);
    events_[e].address->setText(FromRecordText(f.events[e].address));
    events_[e].message->setText(FromRecordText(f.events[e].message));
  }
}

// Takes a fresh snapshot at each call and judges nothing. Numbers remain text, so an empty or
// malformed entry reaches the checks exactly as typed. The address and message of an unchecked
// event are read as well; its enabled flag tells the receiver whether they count.
MailSettingsForm MailSettingsDialog::Read() const {
  MailSettingsForm f;
  f.useEmail = useEmail_->isChecked();
  f.userName = ToRecordText(userName_->text());
  f.mailAddress = ToRecordText(mailAddress_->text());
  f.pop3Server = ToRecordText(pop3_->text());
  f.smtpServer = ToRecordText(smtp_->text());
  f.userId = ToRecordText(userId_->text());
  f.password = ToRecordText(password_->text());
  f.readInterval = ToRecordText(readInterval_->text());
  f.eventScanTime = ToRecordText(scanTime_->text());
  for (int e = 0; e < kMailEvents; ++e) {
    f.events[e].enabled = events_[e].check->isChecked();
    f.events[e].address = ToRecordText(events_[e].address->text());
    f.events[e].message = ToRecordText(events_[e].message->text());
  }
  return f;
}

void MailSettingsDialog::accept() {
  int failed = AcceptMailSettings(Read(), model_, messages_, this);
  if (failed != 0) {
    FocusControl(this, failed);
    return;
  }
  QDialog::accept();
}

MailSettingsDialog::~MailSettingsDialog() {
  // Runs before the base class destructor deletes the child edits. The checker's callback reads
  // them through this dialog, so it has to be stopped while they and the members still exist.
  if (checks_) checks_->Stop();
}

}  // namespace orna
