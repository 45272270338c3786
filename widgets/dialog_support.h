// What every dialog of the program shares: controls that carry their resource id
// (so that the logic's "control to focus" and the tests find them by number), the
// focus-and-select of the control a check names, the OK and Cancel buttons, and
// the single-byte texts of the records (Latin-1 on screen, one byte per character
// in the model).
#pragma once

#include <QObject>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message_port.h"

class QDialog;
class QDialogButtonBox;

namespace orna {

// The ids every dialog gives its OK and Cancel (or Close) buttons, as the keyboard's
// Return and Escape do.
inline constexpr int kOkButtonId = 1;
inline constexpr int kCancelButtonId = 2;

// The object name of the control with that id: "id_<id>", which screen readers' scripts
// and the tests find it by.
inline QString ControlName(int id) { return QStringLiteral("id_%1").arg(id); }

// objectName ControlName(id) and the dynamic property "controlId"; hands the control back.
template <class W>
W* TagControl(W* control, int id) {
  control->setObjectName(ControlName(id));
  control->setProperty("controlId", id);
  return control;
}

// The control below `root` with that id, or nullptr.
template <class W = QWidget>
W* FindControl(const QObject* root, int id) {
  return root->findChild<W*>(ControlName(id));
}

// Gives the control the focus and, for an edit, selects its whole text.
void FocusControl(QWidget* dialog, int id);

// The dialog's OK (id 1) and Cancel (id 2) buttons, which accept and reject it.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);

// Gives every button, check box and radio button below `root` that has none a
// mnemonic: the first letter of a word, else any letter, that no other control
// of the window uses yet. Call it once the window holds all its controls.
void GiveMnemonics(QWidget* root);

// Every list below `root` draws a ring while it has the focus, whatever the style
// draws for its current line.
void ShowFocusRings(QWidget* root);

// A field whose range does not move: its tooltip and accessible description say
// what it allows ("Allowed: 1 to 16 characters").
void DescribeField(QWidget* field, std::string_view allowed);

// Return and Enter on a line of `view` run `open`, as a double click does, and do
// not reach the dialog's default button.
void OpenOnReturn(QWidget* view, std::function<void()> open);

std::string ToRecordText(const QString& text);
QString FromRecordText(std::string_view text);

// Takes only characters a record byte can hold; optionally turns letters into capitals.
class SingleByteValidator : public QValidator {
 public:
  explicit SingleByteValidator(bool capitals, QObject* parent = nullptr) : QValidator(parent), capitals_(capitals) {}
  State validate(QString& input, int& pos) const override;

 private:
  bool capitals_;
};

}  // namespace orna
