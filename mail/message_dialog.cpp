#include "mail/message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "mail/item_dialog.h"
#include "mail/mail_text.h"
#include "mail/view_support.h"
#include "res/strings.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {

MessageDialog::MessageDialog(QWidget* parent, ProjectModel& model, MessagePort& messages, int slot)
    : QDialog(parent), model_(model), messages_(messages), editor_(OpenMessageEditor(model, slot)) {
  setWindowTitle(tr("E-Mail Message"));
  TagControl(this, mail_ctl::kMessageDialog);
  title_ = MakeTextEdit(this, mail_ctl::kMessageTitle);
  DescribeField(title_, FormatC(LoadString(str::kAllowedCharacters), {unsigned(kMessageTitleMax)}));
  title_->setText(FromRecordText(editor_.title));
  items_ = TagControl(new QListWidget(this), mail_ctl::kItemList);
  items_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FillItems();
  SetCaret(items_, 0);
  ShowCharacters(title_, 48, FieldText::WORDS);
  FitLinesWidth(items_, 40, 90);

  auto* add = MakeButton(this, mail_ctl::kItemAdd, tr("Add"));
  auto* edit = MakeButton(this, mail_ctl::kItemEdit, tr("Edit"));
  auto* remove = MakeButton(this, mail_ctl::kItemDelete, tr("Delete"));
  QHBoxLayout* buttons = MakeOkCancelRow(this);
  connect(add, &QPushButton::clicked, this, &MessageDialog::OnAdd);
  connect(edit, &QPushButton::clicked, this, &MessageDialog::OnEdit);
  connect(remove, &QPushButton::clicked, this, &MessageDialog::OnDelete);
  connect(items_, &QListWidget::itemDoubleClicked, this, &MessageDialog::OnEdit);
  OpenOnReturn(items_, [this] { OnEdit(); });

  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(LabelFor(title_, tr("Title"), this));
  titleRow->addWidget(title_);
  auto* itemButtons = new QVBoxLayout;
  for (QPushButton* b : {add, edit, remove}) itemButtons->addWidget(b);
  itemButtons->addStretch();
  auto* itemRow = new QHBoxLayout;
  NameField(items_, tr("Items"));
  itemRow->addWidget(items_);
  itemRow->addLayout(itemButtons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titleRow);
  layout->addLayout(itemRow);
  layout->addLayout(buttons);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void MessageDialog::FillItems() {
  // Clearing also drops the selection and the current row, so a caller that wants a row selected
  // has to select it after the refill.
  items_->clear();
  // The line-feed mark is the control byte 0x14 in the line's text; no font draws
  // it, so the list shows a return arrow in its place (and a screen reader says so).
  for (const MailItem& item : editor_.lines) {
    QString line = FromRecordText(FormatItemLine(item));
    line.replace(QChar(0x14), QChar(0x21B5));
    // Constructing the row with the list as its parent appends it, so the rows keep the order of
    // editor_.lines.
    auto* row = new QListWidgetItem(line, items_);
    // The accessible text has words in place of the arrow: an item "ABC" with a line feed is drawn
    // as "ABC" and an arrow, but read out as "ABC line feed".
    if (item.lineFeed) row->setData(Qt::AccessibleTextRole, QString(line).replace(QChar(0x21B5), tr("line feed")));
  }
}

void MessageDialog::OnAdd() {
  if (!CanAddItem(editor_, messages_, this)) return;
  RunItemEditor(ADD_MAIL_ITEM, -1);
}

void MessageDialog::OnEdit() {
  int caret = items_->currentRow();
  // The current row is -1 when the list has none, for example after a double click or Return could
  // not name a row in an empty list.
  if (caret < 0 || caret >= int(editor_.lines.size())) return;
  RunItemEditor(EDIT_MAIL_ITEM, caret);
}

void MessageDialog::RunItemEditor(int16_t mode, int caret) {
  ItemDialog dialog(this, model_, messages_, editor_, mode, caret);
  if (dialog.exec() != QDialog::Accepted) return;
  FillItems();
  SelectOnly(items_, dialog.storedRow());
}

void MessageDialog::OnDelete() {
  // SelectedRows() returns the rows in ascending order, and they serve directly as line indexes.
  DeleteItems(model_, editor_, SelectedRows(items_));
  FillItems();
}

void MessageDialog::accept() {
  editor_.title = ToRecordText(title_->text());
  if (AcceptMessage(model_, editor_) != 0) {
    FocusControl(this, mail_ctl::kMessageTitle);
    return;
  }
  QDialog::accept();
}

void MessageDialog::reject() {
  // The item changes are stored before the base reject() ends exec(), so the list dialog that
  // opened this one sees them when it refreshes its line.
  StoreMessage(model_, editor_, false);
  QDialog::reject();
}

}  // namespace orna
