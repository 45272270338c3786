#include "widgets/plain_text.h"

#include <QLabel>

namespace orna {

QString PlainCaption(const QString& text) {
  QString plain = text;
  plain.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return plain;
}

void SetPlainText(QLabel* label, const QString& text) {
  label->setTextFormat(Qt::PlainText);
  // A label with a buddy reads '&' as a mnemonic even in plain text.
  label->setText(label->buddy() ? PlainCaption(text) : text);
}

}  // namespace orna
