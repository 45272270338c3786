#include "online/remote_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "online/window_thread.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/screen_reader.h"

namespace orna {

RemoteDialog::RemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages)
    : BusyDialog(parent), link_(link), messages_(messages) {
  TagControl(this, remote_ctl::kDialog);
  setWindowTitle(QCoreApplication::translate("RemoteDialog", "Remote Setting"));
  self_ = TagControl(new QLineEdit(this), remote_ctl::kSelfStation);
  mother_ = TagControl(new QLineEdit(this), remote_ctl::kMotherStation);
  interval_ = TagControl(new QLineEdit(this), remote_ctl::kInterval);
  for (QLineEdit* station : {self_, mother_})
    DescribeField(station, FormatC(LoadString(str::kAllowedNumbers), {0u, 63u}));
  DescribeField(interval_, LoadString(str::kAllowedMilliseconds));
  emergency_ = TagControl(new QComboBox(this), remote_ctl::kEmergency);
  for (int i = 0; i < kEmergencyChoices; ++i) emergency_->addItem(FromRecordText(EmergencyText(i)));
  media_ = TagControl(new QComboBox(this), remote_ctl::kMedia);
  for (int i = 0; i < kVornaMediaCount; ++i) media_->addItem(FromRecordText(VornaMediaText(i)));

  auto* fields = new QFormLayout;
  AddLabeledRow(fields, QCoreApplication::translate("RemoteDialog", "Self Station"), self_);
  AddLabeledRow(fields, QCoreApplication::translate("RemoteDialog", "Mother Station"), mother_);
  AddLabeledRow(fields, QCoreApplication::translate("RemoteDialog", "Tx Interval (msec)"), interval_);
  AddLabeledRow(fields, QCoreApplication::translate("RemoteDialog", "Emergency Data"), emergency_);
  AddLabeledRow(fields, QCoreApplication::translate("RemoteDialog", "Media"), media_);

  auto* read = TagControl(new QPushButton(QCoreApplication::translate("RemoteDialog", "Read"), this), remote_ctl::kRead);
  auto* write = TagControl(new QPushButton(QCoreApplication::translate("RemoteDialog", "Write"), this), remote_ctl::kWrite);
  auto* close = TagControl(new QPushButton(QCoreApplication::translate("RemoteDialog", "Close"), this), kCancelButtonId);
  read->setAutoDefault(false);
  write->setAutoDefault(false);
  close->setAutoDefault(false);
  connect(read, &QPushButton::clicked, this, &RemoteDialog::Read);
  connect(write, &QPushButton::clicked, this, &RemoteDialog::Write);
  connect(close, &QPushButton::clicked, this, &RemoteDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(read);
  buttons->addWidget(write);
  buttons->addStretch();
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  ShowForm(RemoteForm{});
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// The texts are passed on unchecked, since RemoteWrite does the field check. A list without a
// selection gives -1.
RemoteForm RemoteDialog::Form() const {
  RemoteForm form;
  form.self = self_->text().toStdString();
  form.mother = mother_->text().toStdString();
  form.interval = interval_->text().toStdString();
  form.emergency = emergency_->currentIndex();
  form.media = media_->currentIndex();
  return form;
}

void RemoteDialog::ShowForm(const RemoteForm& form) {
  self_->setText(QString::fromStdString(form.self));
  mother_->setText(QString::fromStdString(form.mother));
  interval_->setText(QString::fromStdString(form.interval));
  // An index outside a list leaves the list without a selection.
  emergency_->setCurrentIndex(form.emergency >= 0 && form.emergency < kEmergencyChoices ? form.emergency : -1);
  media_->setCurrentIndex(form.media >= 0 && form.media < kVornaMediaCount ? form.media : -1);
}

void RemoteDialog::Read() {
  if (Busy()) return;
  MarkBusy(true);
  RemoteForm form = Form();
  bool read = false;
  RunOffThread(
      [&] { read = RemoteRead(form, link_, line_, messages_, static_cast<QWidget*>(this), SteadyTicks()).Succeeded(); },
      &line_);
  if (read) ShowForm(form);
  MarkBusy(false);
}

void RemoteDialog::Write() {
  if (Busy()) return;
  MarkBusy(true);
  const RemoteForm form = Form();
  RemoteWriteResult result;
  RunOffThread([&] { result = RemoteWrite(form, link_, line_, messages_, static_cast<QWidget*>(this), SteadyTicks()); },
               &line_);
  if (result.refusedField) {
    if (auto* edit = FindControl<QLineEdit>(this, *result.refusedField)) {
      edit->setFocus();
      edit->selectAll();
    }
  }
  MarkBusy(false);
}

}  // namespace orna
