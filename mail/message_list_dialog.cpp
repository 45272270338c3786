#include "mail/message_list_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/mail_text.h"
#include "mail/message_dialog.h"
#include "mail/view_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

MessageListDialog::MessageListDialog(QWidget* parent, ProjectModel& model, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages) {
  setWindowTitle(tr("E-Mail Message List"));
  TagControl(this, mail_id::kMessageListDialog);
  list_ = TagControl(new QListWidget(this), mail_id::kMessageList);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int k = 0; k < kMessageSlots; ++k) list_->addItem(FromRecordText(FormatMessageLine(k, model_.mailMessages[k])));
  SetCaret(list_, 0);
  FitLinesWidth(list_, 40, 90);
  NameField(list_, windowTitle());

  auto* edit = MakeButton(this, mail_id::kMessageEdit, tr("Edit"));
  auto* remove = MakeButton(this, mail_id::kMessageDelete, tr("Delete"));
  auto* close = MakeButton(this, 2, tr("Close"));
  connect(edit, &QPushButton::clicked, this, &MessageListDialog::OnEdit);
  connect(remove, &QPushButton::clicked, this, &MessageListDialog::OnDelete);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &MessageListDialog::OnEdit);
  OpenOnReturn(list_, [this] { OnEdit(); });

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {edit, remove, close}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void MessageListDialog::OnEdit() {
  int slot = list_->currentRow();
  if (slot < 0 || slot >= kMessageSlots) return;
  MessageDialog dialog(this, model_, messages_, slot);
  bool accepted = dialog.exec() == QDialog::Accepted;
  RefreshLine(slot);
  if (accepted) SelectOnly(list_, slot);
}

void MessageListDialog::OnDelete() {
  std::vector<int> chosen = SelectedRows(list_);
  DeleteMessages(model_, chosen);
  for (int k : chosen) RefreshLine(k);
}

void MessageListDialog::RefreshLine(int slot) {
  if (QListWidgetItem* item = list_->item(slot))
    item->setText(FromRecordText(FormatMessageLine(slot, model_.mailMessages[slot])));
}

}  // namespace orna
