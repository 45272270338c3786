// What the editor dialogs share: controls that carry their resource id, the
// focus-and-select of the control a check names, and the single-byte texts of
// the records (Latin-1 on screen, one byte per character in the model).
#pragma once

#include <QString>
#include <QValidator>
#include <QWidget>
#include <string>

namespace orna {

// objectName "id_<id>" and the dynamic property "controlId".
void TagControl(QWidget* control, int id);

// The control of `dialog` with that id, or nullptr.
QWidget* FindControl(QWidget* dialog, int id);

// Gives the control the focus and, for an edit, selects its whole text.
void FocusControl(QWidget* dialog, int id);

std::string ToRecordText(const QString& text);
QString FromRecordText(const std::string& text);

// Takes only characters a record byte can hold; optionally turns letters into capitals.
class SingleByteValidator : public QValidator {
 public:
  explicit SingleByteValidator(bool capitals, QObject* parent = nullptr) : QValidator(parent), capitals_(capitals) {}
  State validate(QString& input, int& pos) const override;

 private:
  bool capitals_;
};

}  // namespace orna
