#include "edit/group_editor_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/c_format.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

GroupEditorDialog::GroupEditorDialog(QWidget* parent, ProjectModel& model, GroupEdit& edit, MessagePort& messages)
    : QDialog(parent), model_(model), edit_(edit), messages_(messages) {
  setWindowTitle(tr("Edit Group"));
  auto* grid = new QGridLayout(this);
  name_ = new QLineEdit(this);
  TagControl(name_, group_ctl::kName);
  name_->setMaxLength(16);
  DescribeField(name_, FormatC(LoadString(str::kAllowedCharacters), {16u}));
  name_->setValidator(new SingleByteValidator(false, name_));
  ShowCharacters(name_, name_->maxLength());
  ascii_ = new QCheckBox(tr("ASCII Conversion"), this);
  TagControl(ascii_, group_ctl::kAsciiConversion);
  grid->addWidget(LabelFor(name_, tr("Group"), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(ascii_, 1, 1);
  QDialogButtonBox* buttons = MakeOkCancelButtons(this);
  grid->addWidget(buttons, 2, 0, 1, 2);

  GroupForm form = LoadGroupForm(model_, edit_);
  name_->setText(FromRecordText(form.name));
  ascii_->setChecked(form.asciiConversion);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void GroupEditorDialog::accept() {
  GroupForm form{ToRecordText(name_->text()), ascii_->isChecked()};
  if (int focus = AcceptGroupForm(form, model_, edit_, messages_, this)) {
    FocusControl(this, focus);
    return;
  }
  QDialog::accept();
}

bool RunGroupCommand(QWidget* parent, ProjectModel& model, GroupEdit& edit, MessagePort& messages) {
  GroupCommandStart start = BeginGroupCommand(model, edit, messages, parent);
  if (!start.openEditor) return start.changed;
  GroupEditorDialog dialog(parent, model, edit, messages);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace orna
