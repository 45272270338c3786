// Texts that come from the user (frame, group and file names) shown in places
// where Qt would read markup into them.
#pragma once

#include <QString>

class QLabel;

namespace orna {

// For a group box title, a check box, a button or a menu entry: every '&' is
// shown as it is instead of underlining the next letter.
QString PlainCaption(const QString& text);

// Shows the text in the label as it is: no rich text, no mnemonic.
void SetPlainText(QLabel* label, const QString& text);

}  // namespace orna
