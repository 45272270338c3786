// What the e-mail dialogs add to the shared dialog helpers: buttons and edits
// that carry their resource id, the row of OK and Cancel, and the caret and
// selection of list rows.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/message_port.h"
#include "widgets/dialog_support.h"

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orna {

// An edit of a record text: only characters a record byte can hold.
QLineEdit* MakeTextEdit(QWidget* parent, int id);

QPushButton* MakeButton(QWidget* parent, int id, const QString& caption);

// The row of OK (id 1, the default) and Cancel (id 2) at the right, which accept
// and reject the dialog.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog);

// The selected rows of a list, ascending.
std::vector<int> SelectedRows(const QListWidget* list);

// Puts the caret on the row without selecting it, as a list starts out.
void SetCaret(QListWidget* list, int row);

// Makes the row the caret line and the only selected one.
void SelectOnly(QListWidget* list, int row);

// The list of a window over the records of one kind (the address book, the message
// list): a line for each of `count` records, several selectable, the caret on the
// first, named by the window's title.
QListWidget* MakeRecordList(QDialog* dialog, int id, int count, const std::function<std::string(int)>& lineOf);

// Shows the line of record `row` anew after it changed.
void RefreshRecordLine(QListWidget* list, int row, const std::string& line);

// Lays such a window out: the list beside a column of its buttons, the last of them
// Close. A double click or Return on a line runs `open`.
void LayOutRecordWindow(QDialog* dialog, QListWidget* list, std::initializer_list<QPushButton*> buttons,
                        const std::function<void()>& open);

}  // namespace orna
