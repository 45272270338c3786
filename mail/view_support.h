// What the e-mail dialogs add to the shared dialog helpers: buttons and edits
// that carry their resource id, and the caret and selection of list rows.
#pragma once

#include <QString>
#include <vector>

#include "views/dialog_support.h"
#include "ports/messages.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orna {

// An edit of a record text: only characters a record byte can hold.
QLineEdit* MakeTextEdit(QWidget* parent, int id);

QPushButton* MakeButton(QWidget* parent, int id, const QString& caption);

// The selected rows of a list, ascending.
std::vector<int> SelectedRows(const QListWidget* list);

// Puts the caret on the row without selecting it, as a list starts out.
void SetCaret(QListWidget* list, int row);

// Makes the row the caret line and the only selected one.
void SelectOnly(QListWidget* list, int row);

}  // namespace orna
