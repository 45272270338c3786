#include "app/type_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ids.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {

TypeDialog::TypeDialog(QWidget* parent, int kind) : QDialog(parent) {
  TagControl(this, ID_TYPE_DIALOG);
  setWindowTitle(tr("Module Type"));
  // The question in a sentence above the list's own short label.
  auto* question = new QLabel(tr("Which module is this project for? ORNA is the standard module; VORNA is the "
                                 "fast module, which also sends e-mail. The choice sets the parameters the "
                                 "project holds."),
                              this);
  question->setWordWrap(true);
  question->setMinimumWidth(question->fontMetrics().averageCharWidth() * 48);
  auto* label = new QLabel(tr("TYPE"), this);
  list_ = new QComboBox(this);
  TagControl(list_, ID_TYPE_LIST);
  list_->addItems({QStringLiteral("ORNA"), QStringLiteral("VORNA")});
  list_->setCurrentIndex(kind == 1 ? 1 : 0);
  label->setBuddy(list_);
  list_->setAccessibleName(tr("Module type"));
  list_->setAccessibleDescription(question->text());

  QDialogButtonBox* buttons = MakeOkCancelButtons(this);  // ID_OK and ID_CANCEL
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(list_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addLayout(row);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  list_->setFocus();
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

int TypeDialog::ChosenKind() const { return list_->currentIndex(); }

int RunTypeDialog(QWidget* parent, int kind) {
  TypeDialog dialog(parent, kind);
  // Escape rejects the dialog as well, so it gives -1 like Cancel.
  return dialog.exec() == QDialog::Accepted ? dialog.ChosenKind() : -1;
}

}  // namespace orna
