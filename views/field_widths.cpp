/*
 * Sets minimum widths from font metrics: room for the text plus room for the widget's own frame
 * and margins. Layouts may still make the widgets wider.
 */
#include "views/field_widths.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace orna {
namespace {

// Typed values are mostly hex digits, numbers and capitals.
int WidestCharacter(const QFontMetrics& metrics) {
  int widest = 0;
  for (QChar c : QStringLiteral("0123456789ABCDEFMW")) widest = std::max(widest, metrics.horizontalAdvance(c));
  return widest;
}

}  // namespace

void ShowCharacters(QLineEdit* edit, int characters, FieldText text) {
  QFontMetrics metrics(edit->font());
  // The size hint holds the frame and margins around room for 17 'x'.
  int frame = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  // With a widest digit of 9 pixels, 4 characters and a frame of 12, the minimum becomes 12 + 4 *
  // 9 = 48.
  int perCharacter = text == FieldText::DIGITS ? WidestCharacter(metrics) : metrics.averageCharWidth();
  edit->setMinimumWidth(std::max(frame, 0) + characters * perCharacter);
}

void FitLinesWidth(QListWidget* list, int minCharacters, int maxCharacters) {
  QFontMetrics metrics(list->font());
  int longest = 0;
  for (int row = 0; row < list->count(); ++row)
    longest = std::max(longest, metrics.horizontalAdvance(list->item(row)->text()));
  int average = metrics.averageCharWidth();
  // With an average of 7 and limits of 20 and 60, a longest line of 500 is held to 420, and an
  // empty list gets 140. std::clamp needs minCharacters <= maxCharacters.
  int text = std::clamp(longest, minCharacters * average, maxCharacters * average);
  int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
               4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
  list->setMinimumWidth(text + chrome);
}

}  // namespace orna
