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

namespace orna {

MessageListDialog::MessageListDialog(QWidget* parent, ProjectModel& model, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages) {
  setWindowTitle(tr("E-Mail Message List"));
  TagControl(this, mail_ctl::kMessageListDialog);
  list_ = MakeRecordList(this, mail_ctl::kMessageList, kMessageSlots,
                         [this](int k) { return FormatMessageLine(k, model_.mailMessages[k]); });
  FitLinesWidth(list_, 40, 90);

  auto* edit = MakeButton(this, mail_ctl::kMessageEdit, tr("Edit"));
  auto* remove = MakeButton(this, mail_ctl::kMessageDelete, tr("Delete"));
  auto* close = MakeButton(this, kCancelButtonId, tr("Close"));
  connect(edit, &QPushButton::clicked, this, &MessageListDialog::OnEdit);
  connect(remove, &QPushButton::clicked, this, &MessageListDialog::OnDelete);
  LayOutRecordWindow(this, list_, {edit, remove, close}, [this] { OnEdit(); });
}

void MessageListDialog::OnEdit() {
  int slot = list_->currentRow();
  if (slot < 0 || slot >= kMessageSlots) return;
  MessageDialog dialog(this, model_, messages_, slot);
  bool accepted = dialog.exec() == QDialog::Accepted;
  // Refreshed even after Cancel, because the message dialog stores its item changes in that case
  // too.
  RefreshLine(slot);
  // Only an accepted edit reduces a multiple selection to this slot; after Cancel the selection
  // stays as it was.
  if (accepted) SelectOnly(list_, slot);
}

void MessageListDialog::OnDelete() {
  std::vector<int> chosen = SelectedRows(list_);
  DeleteMessages(model_, chosen);
  // Deleting empties slots without shifting the others, so the collected numbers remain valid and
  // only those rows need new text.
  for (int k : chosen) RefreshLine(k);
}

void MessageListDialog::RefreshLine(int slot) {
  RefreshRecordLine(list_, slot, FormatMessageLine(slot, model_.mailMessages[slot]));
}

}  // namespace orna
