#include "mail/view_support.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/field_labels.h"
#include "widgets/screen_reader.h"

namespace orna {

QLineEdit* MakeTextEdit(QWidget* parent, int id) {
  auto* edit = TagControl(new QLineEdit(parent), id);
  // setValidator() does not take ownership, so the edit is made the validator's parent and deletes
  // it.
  edit->setValidator(new SingleByteValidator(false, edit));
  return edit;
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& caption) {
  auto* button = TagControl(new QPushButton(caption, parent), id);
  // Qt makes push buttons in a dialog auto-default, so a focused one would take over the Return
  // key. Switched off, Return stays with the explicit default button.
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout* MakeOkCancelRow(QDialog* dialog) {
  auto* ok = MakeButton(dialog, kOkButtonId, QCoreApplication::translate("orna::MailDialogs", "OK"));
  ok->setDefault(true);
  auto* cancel = MakeButton(dialog, kCancelButtonId, QCoreApplication::translate("orna::MailDialogs", "Cancel"));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) rows.push_back(index.row());
  // The selection model reports indexes in no promised order, so they are sorted for callers that
  // need ascending rows.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void SetCaret(QListWidget* list, int row) {
  // NoUpdate moves the current row without selecting it. A row past the end, such as 0 in an empty
  // list, is ignored.
  if (row < list->count())
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void SelectOnly(QListWidget* list, int row) {
  list->clearSelection();
  list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QListWidget* MakeRecordList(QDialog* dialog, int id, int count, const std::function<std::string(int)>& lineOf) {
  auto* list = TagControl(new QListWidget(dialog), id);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int k = 0; k < count; ++k) list->addItem(FromRecordText(lineOf(k)));
  SetCaret(list, 0);
  NameField(list, dialog->windowTitle());
  return list;
}

void RefreshRecordLine(QListWidget* list, int row, const std::string& line) {
  if (QListWidgetItem* item = list->item(row)) item->setText(FromRecordText(line));
}

void LayOutRecordWindow(QDialog* dialog, QListWidget* list, std::initializer_list<QPushButton*> buttons,
                        const std::function<void()>& open) {
  QObject::connect(buttons.begin()[buttons.size() - 1], &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, [open] { open(); });
  OpenOnReturn(list, open);
  auto* column = new QVBoxLayout;
  for (QPushButton* b : buttons) column->addWidget(b);
  column->addStretch();
  auto* layout = new QHBoxLayout(dialog);
  layout->addWidget(list);
  layout->addLayout(column);
  GiveMnemonics(dialog);
  ShowFocusRings(dialog);
  ServeScreenReaders(dialog);
}

}  // namespace orna
