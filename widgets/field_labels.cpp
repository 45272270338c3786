/*
 * Ties a label to its field, both as buddy for the mnemonic and as accessible name.
 */
#include "widgets/field_labels.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace orna {

void NameField(QWidget* field, const QString& name) {
  QString plain = name;
  // Screen readers would otherwise get the mnemonic marker as part of the name.
  plain.remove(QLatin1Char('&'));
  field->setAccessibleName(plain.trimmed());
}

QLabel* LabelFor(QWidget* field, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  NameField(field, text);
  return label;
}

void AddLabeledRow(QFormLayout* form, const QString& text, QWidget* field, QWidget* shown) {
  QWidget* parent = form->parentWidget();
  // The buddy stays the field itself even when a surrounding box is shown.
  form->addRow(LabelFor(field, text, parent), shown ? shown : field);
}

}  // namespace orna
