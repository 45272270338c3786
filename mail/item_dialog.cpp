#include "mail/item_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "checks/field_checks.h"
#include "mail/view_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

ItemDialog::ItemDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, MessageEditor& editor, int mode,
                       int caret)
    : QDialog(parent), model_(model), messages_(messages), editor_(editor), mode_(mode), caret_(caret) {
  setWindowTitle(tr("E-Mail"));
  TagControl(this, mail_ctl::kItemDialog);
  type_ = TagControl(new QComboBox(this), mail_ctl::kItemType);
  type_->addItems({tr("String"), tr("MX"), tr("MB")});
  length_ = MakeTextEdit(this, mail_ctl::kItemLength);
  data_ = MakeTextEdit(this, mail_ctl::kItemData);
  lineFeed_ = TagControl(new QCheckBox(tr("Line Feed"), this), mail_ctl::kItemLineFeed);
  ShowCharacters(length_, 6);
  ShowCharacters(data_, 48, FieldText::WORDS);

  bool edit = mode_ == EDIT_MAIL_ITEM && caret_ >= 0 && caret_ < int(editor_.lines.size());
  ItemForm form = edit ? LoadItemForm(editor_.lines[caret_]) : NewItemForm();
  type_->setCurrentIndex(form.type);
  length_->setText(FromRecordText(form.length));
  data_->setText(FromRecordText(form.data));
  lineFeed_->setChecked(form.lineFeed);
  EnableFields();
  connect(type_, &QComboBox::currentIndexChanged, this, &ItemDialog::EnableFields);
  checks_ = new FieldChecks(this, [this] {
    ItemForm now;
    now.type = type_->currentIndex();
    now.length = ToRecordText(length_->text());
    now.data = ToRecordText(data_->text());
    return ItemChecks(now);
  });
  connect(type_, &QComboBox::currentIndexChanged, checks_, &FieldChecks::Refresh);

  auto* fields = new QFormLayout;
  AddLabeledRow(fields, tr("Type"), type_);
  AddLabeledRow(fields, tr("Length"), length_);
  AddLabeledRow(fields, tr("Data"), data_);
  fields->addRow(QString(), lineFeed_);
  QHBoxLayout* buttons = MakeOkCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void ItemDialog::EnableFields() {
  ItemFields enabled = EnabledItemFields(type_->currentIndex());
  length_->setEnabled(enabled.length);
  data_->setEnabled(enabled.data);
}

void ItemDialog::accept() {
  ItemForm form;
  form.type = type_->currentIndex();
  form.length = ToRecordText(length_->text());
  form.data = ToRecordText(data_->text());
  form.lineFeed = lineFeed_->isChecked();
  // The failing field is this editor's, so its message belongs to it too.
  ItemStoreResult result = StoreItem(form, model_, editor_, mode_, caret_, messages_, this);
  if (result.row < 0) {
    if (result.focusControl != 0) FocusControl(this, result.focusControl);
    return;
  }
  storedRow_ = result.row;
  QDialog::accept();
}

// The check function reads the child widgets, which the base class destroys after this body; Stop
// runs while they still exist.
ItemDialog::~ItemDialog() {
  if (checks_) checks_->Stop();
}

}  // namespace orna
