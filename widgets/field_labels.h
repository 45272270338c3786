// Labels tied to their fields: the label is the field's buddy (a click or its
// mnemonic moves to the field) and names it for screen readers.
#pragma once

#include <QString>

class QFormLayout;
class QLabel;
class QWidget;

namespace orna {

// Names the field for assistive tools by the text shown beside it.
void NameField(QWidget* field, const QString& name);

// A new label showing `text` with `field` as its buddy; the field takes the text as its name.
QLabel* LabelFor(QWidget* field, const QString& text, QWidget* parent);

// A form row: the label for `field`, with `shown` (a box around the field, say) in
// the field column; `shown` defaults to the field itself.
void AddLabeledRow(QFormLayout* form, const QString& text, QWidget* field, QWidget* shown = nullptr);

}  // namespace orna
