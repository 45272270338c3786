#include "widgets/field_widths.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace orna {
namespace {

// Typed values of this kind are hex digits and numbers; a run of one digit is
// measured whole, since single advances are rounded.
int WidestRun(const QFontMetrics& metrics, int characters) {
  int widest = 0;
  for (QChar c : QStringLiteral("0123456789ABCDEF"))
    widest = std::max(widest, metrics.horizontalAdvance(QString(characters, c)));
  return widest;
}

}  // namespace

void ShowCharacters(QLineEdit* edit, int characters, FieldText text) {
  QFontMetrics metrics(edit->font());
  // The size hint holds the frame and margins around room for 17 'x'.
  int frame = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  int room = text == FieldText::DIGITS ? WidestRun(metrics, characters) : characters * metrics.averageCharWidth();
  edit->setMinimumWidth(std::max(frame, 0) + room);
}

void FitLinesWidth(QListWidget* list, int minCharacters, int maxCharacters) {
  QFontMetrics metrics(list->font());
  int longest = 0;
  for (int row = 0; row < list->count(); ++row)
    longest = std::max(longest, metrics.horizontalAdvance(list->item(row)->text()));
  int average = metrics.averageCharWidth();
  int text = std::clamp(longest, minCharacters * average, maxCharacters * average);
  int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
               4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
  list->setMinimumWidth(text + chrome);
}

}  // namespace orna
