#include "mail/user_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "mail/mail_fields.h"
#include "mail/view_support.h"
#include "res/strings.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

UserDialog::UserDialog(QWidget* parent, ProjectModel& model, int entry)
    : QDialog(parent), model_(model), entry_(entry) {
  setWindowTitle(tr("Edit Address"));
  TagControl(this, mail_ctl::kUserDialog);
  name_ = MakeTextEdit(this, mail_ctl::kUserNameEdit);
  address_ = MakeTextEdit(this, mail_ctl::kUserAddress);
  for (QLineEdit* edit : {name_, address_})
    DescribeField(edit, FormatC(LoadString(str::kAllowedUpToCharacters), {unsigned(kWrappedTextMax)}));
  UserForm form = LoadUserForm(model_, entry_);
  name_->setText(FromRecordText(form.name));
  address_->setText(FromRecordText(form.address));

  auto* fields = new QFormLayout;
  // Both hold up to 61 characters inside their quotes or brackets.
  for (QLineEdit* e : {name_, address_}) ShowCharacters(e, 48, FieldText::WORDS);
  AddLabeledRow(fields, tr("Name"), name_);
  AddLabeledRow(fields, tr("Address"), address_);
  QHBoxLayout* buttons = MakeOkCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// Name comes before address in the braces, matching the order in which StoreUser() takes its form;
// swapping them would still compile, as both are strings. The base accept() closes the dialog only
// after a successful store.
void UserDialog::accept() {
  // An empty field leaves the editor open without a word.
  if (StoreUser({ToRecordText(name_->text()), ToRecordText(address_->text())}, model_, entry_)) QDialog::accept();
}

}  // namespace orna
