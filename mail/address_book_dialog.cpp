#include "mail/address_book_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/group_dialog.h"
#include "mail/mail_text.h"
#include "mail/user_dialog.h"
#include "mail/view_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"

namespace orna {

AddressBookDialog::AddressBookDialog(QWidget* parent, ProjectModel& model, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages) {
  setWindowTitle(tr("Address Book"));
  TagControl(this, mail_ctl::kAddressBookDialog);
  list_ = MakeRecordList(this, mail_ctl::kAddressList, kAddressEntries,
                         [this](int k) { return FormatAddressLine(k, model_.addressBook[k]); });
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines run up to 138 characters; the list opens wide enough for the usual ones.
  FitLinesWidth(list_, 48, 100);
  // 24 lines at once (of 128): what fits a 768-pixel screen with room to spare.
  list_->setMinimumHeight(list_->sizeHintForRow(0) * 24 + 2 * list_->frameWidth());

  auto* edit = MakeButton(this, mail_ctl::kAddressEdit, tr("Edit"));
  auto* group = MakeButton(this, mail_ctl::kAddressGroup, tr("Group"));
  auto* remove = MakeButton(this, mail_ctl::kAddressDelete, tr("Delete"));
  auto* close = MakeButton(this, kCancelButtonId, tr("Close"));
  connect(edit, &QPushButton::clicked, this, &AddressBookDialog::OnEdit);
  connect(group, &QPushButton::clicked, this, &AddressBookDialog::OnGroup);
  connect(remove, &QPushButton::clicked, this, &AddressBookDialog::OnDelete);
  LayOutRecordWindow(this, list_, {edit, group, remove, close}, [this] { OnEdit(); });
}

// With no current row the caret is -1; EditorForEdit answers NONE for that, and RunEditor returns
// before it touches the list.
void AddressBookDialog::OnEdit() {
  int caret = list_->currentRow();
  RunEditor(EditorForEdit(model_, caret), caret);
}

void AddressBookDialog::OnGroup() {
  int caret = list_->currentRow();
  RunEditor(EditorForGroup(model_, caret), caret);
}

void AddressBookDialog::RunEditor(EntryEditor editor, int entry) {
  if (editor == EntryEditor::USER) {
    UserDialog dialog(this, model_, entry);
    if (dialog.exec() != QDialog::Accepted) return;
  } else if (editor == EntryEditor::GROUP) {
    // The group editor ends with OK either way; the line shows what is stored.
    GroupDialog dialog(this, model_, messages_, entry);
    dialog.exec();
  } else {
    return;
  }
  RefreshLine(entry);
  SelectOnly(list_, entry);
}

void AddressBookDialog::OnDelete() {
  std::vector<int> rows = SelectedRows(list_);
  // Entries are emptied in place, so the row numbers still fit afterwards. The vector is passed by
  // value, which leaves rows intact for the refresh loop.
  DeleteAddressEntries(model_, rows);
  for (int k : rows) RefreshLine(k);
}

void AddressBookDialog::RefreshLine(int entry) {
  RefreshRecordLine(list_, entry, FormatAddressLine(entry, model_.addressBook[entry]));
}

}  // namespace orna
