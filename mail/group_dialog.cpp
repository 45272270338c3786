#include "mail/group_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "mail/mail_text.h"
#include "mail/view_support.h"
#include "res/strings.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

GroupDialog::GroupDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, int entry)
    : QDialog(parent), model_(model), messages_(messages), entry_(entry), form_(LoadUserGroupForm(model, entry)) {
  setWindowTitle(tr("Edit Group"));
  TagControl(this, mail_ctl::kGroupDialog);
  name_ = MakeTextEdit(this, mail_ctl::kGroupName);
  DescribeField(name_, FormatC(LoadString(str::kAllowedCharacters), {64u}));
  name_->setText(FromRecordText(form_.name));
  users_ = TagControl(new QListWidget(this), mail_ctl::kGroupUsers);
  members_ = TagControl(new QListWidget(this), mail_ctl::kGroupMembers);
  users_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  members_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const GroupUserLine& line : GroupUserLines(model_)) {
    auto* item = new QListWidgetItem(FromRecordText(line.text), users_);
    item->setData(Qt::UserRole, line.entry);
  }
  FillMembers();
  ShowCharacters(name_, 32, FieldText::WORDS);
  FitLinesWidth(users_, 24, 70);
  FitLinesWidth(members_, 24, 70);

  auto* select = MakeButton(this, mail_ctl::kGroupSelect, tr("Select ->"));
  auto* remove = MakeButton(this, mail_ctl::kGroupRemove, tr("Delete"));
  QHBoxLayout* buttons = MakeOkCancelRow(this);
  connect(select, &QPushButton::clicked, this, &GroupDialog::OnSelect);
  connect(remove, &QPushButton::clicked, this, &GroupDialog::OnRemove);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(LabelFor(name_, tr("Group Name"), this));
  nameRow->addWidget(name_);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(select);
  middle->addWidget(remove);
  middle->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(LabelFor(users_, tr("User ID"), this), 0, 0);
  lists->addWidget(LabelFor(members_, tr("Member"), this), 0, 2);
  lists->addWidget(users_, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(members_, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// Rebuilds the list so that row i shows form_.members[i], the match OnRemove depends on. Clearing
// also drops the selection, so no row stays selected after a change.
void GroupDialog::FillMembers() {
  members_->clear();
  for (int member : form_.members) {
    auto* item = new QListWidgetItem(FromRecordText(FormatMemberLine(model_, member)), members_);
    item->setData(Qt::UserRole, member);
  }
}

void GroupDialog::OnSelect() {
  std::vector<int> users;
  for (int row : SelectedRows(users_)) users.push_back(users_->item(row)->data(Qt::UserRole).toInt());
  SelectMembers(form_.members, users);
  FillMembers();
}

void GroupDialog::OnRemove() {
  // Rows are passed, not entry numbers: a user may be listed twice, and the row alone tells which
  // line is meant.
  RemoveMembers(form_.members, SelectedRows(members_));
  FillMembers();
}

void GroupDialog::accept() {
  form_.name = ToRecordText(name_->text());
  int failed = StoreGroup(form_, model_, entry_, messages_, this);
  if (failed != 0) {
    FocusControl(this, failed);
    return;
  }
  QDialog::accept();
}

}  // namespace orna
