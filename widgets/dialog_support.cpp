#include "widgets/dialog_support.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace orna {

void FocusControl(QWidget* dialog, int id) {
  QWidget* control = FindControl(dialog, id);
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  TagControl(buttons->button(QDialogButtonBox::Ok), 1);
  TagControl(buttons->button(QDialogButtonBox::Cancel), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

std::string ToRecordText(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString FromRecordText(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QValidator::State SingleByteValidator::validate(QString& input, int&) const {
  for (QChar& c : input) {
    if (c.unicode() > 0xFF) return Invalid;
    if (capitals_) {
      QChar upper = c.toUpper();
      if (upper.unicode() <= 0xFF) c = upper;
    }
  }
  return Acceptable;
}

}  // namespace orna
