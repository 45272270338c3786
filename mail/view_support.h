// What the e-mail dialogs add to the shared dialog helpers: buttons and edits
// that carry their resource id, the row of OK and Cancel, and the caret and
// selection of list rows.
#pragma once

#include <QString>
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

}  // namespace orna
