#include "online/transfer_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "online/slot_box.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/screen_reader.h"

namespace orna {

TransferDialog::TransferDialog(QWidget* parent, int captionId, TransferChoice& choice, Press press)
    : BusyDialog(parent), choice_(choice), press_(std::move(press)) {
  TagControl(this, transfer_ctl::kDialog);
  QString caption = FromRecordText(LoadString(captionId));
  setWindowTitle(caption);

  slots_ = NewSlotBox(this, transfer_ctl::kSlot, choice_.slot);
  auto* slotRow = new QHBoxLayout;
  slotRow->addWidget(LabelFor(slots_, QCoreApplication::translate("TransferDialog", "Slot No. : "), this));
  slotRow->addWidget(slots_, 1);

  // The port type is fixed to RS-232C; the box only shows that there is a choice.
  auto* type = TagControl(new QGroupBox(QCoreApplication::translate("TransferDialog", "Type"), this), transfer_ctl::kTypeBox);
  auto* rs232 = TagControl(new QRadioButton(QCoreApplication::translate("TransferDialog", "RS 232C"), type), transfer_ctl::kRs232);
  auto* rs422 = TagControl(new QRadioButton(QCoreApplication::translate("TransferDialog", "RS 422"), type), transfer_ctl::kRs422);
  auto* typeLayout = new QVBoxLayout(type);
  typeLayout->addWidget(rs232);
  typeLayout->addWidget(rs422);
  type->setEnabled(false);
  rs232->setEnabled(false);
  rs422->setEnabled(false);

  auto* option = TagControl(new QGroupBox(QCoreApplication::translate("TransferDialog", "Option"), this), transfer_ctl::kOptionBox);
  options_ = new QButtonGroup(this);
  auto* optionLayout = new QVBoxLayout(option);
  const std::pair<int, const char*> optionButtons[] = {{transfer_ctl::kParams, QT_TRANSLATE_NOOP("TransferDialog", "Basic Parameters")},
                                                       {transfer_ctl::kFrames, QT_TRANSLATE_NOOP("TransferDialog", "Frames")},
                                                       {transfer_ctl::kAll, QT_TRANSLATE_NOOP("TransferDialog", "All")}};
  int value = OPTION_PARAMS;
  for (const auto& [id, text] : optionButtons) {
    auto* button = TagControl(new QRadioButton(QCoreApplication::translate("TransferDialog", text), option), id);
    options_->addButton(button, value++);
    optionLayout->addWidget(button);
  }
  int checked = choice_.option == OPTION_PARAMS || choice_.option == OPTION_FRAMES ? choice_.option : OPTION_ALL;
  options_->button(checked)->setChecked(true);

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(type);
  boxes->addWidget(option);

  start_ = TagControl(new QPushButton(caption, this), transfer_ctl::kStart);
  cancel_ = TagControl(new QPushButton(QCoreApplication::translate("TransferDialog", "Cancel"), this), transfer_ctl::kCancel);
  start_->setDefault(true);
  connect(start_, &QPushButton::clicked, this, &TransferDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &TransferDialog::reject);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(start_);
  buttonRow->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(slotRow);
  layout->addLayout(boxes);
  layout->addLayout(buttonRow);

  slots_->setFocus();
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void TransferDialog::Start() {
  // The transfer handles pending events between chunks: a second press, Escape or
  // the close box arriving then must not start or end anything.
  if (Busy()) return;
  choice_.slot = slots_->value();
  choice_.portType = 232;
  choice_.option = options_->checkedId() < 0 ? OPTION_ALL : options_->checkedId();
  SetBusy(true);
  setProperty("operationSlot", choice_.slot);  // the progress window names it
  press_(choice_, static_cast<QWidget*>(this));
  SetBusy(false);
}

// Locks or releases the start and cancel buttons, the slot list and the option buttons together.
// The type group is left out because it stays disabled throughout.
void TransferDialog::SetBusy(bool busy) {
  MarkBusy(busy);
  start_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  slots_->setEnabled(!busy);
  for (QAbstractButton* button : options_->buttons()) button->setEnabled(!busy);
  // Disabling the start button takes the keyboard focus from it, so the focus is given back here;
  // Return can then start the next transfer.
  if (!busy) start_->setFocus();
}

}  // namespace orna
