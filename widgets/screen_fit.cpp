#include "widgets/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace orna {

QRect FitWithin(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  const int width = std::min(frame.width(), available.width());
  const int height = std::min(frame.height(), available.height());
  const int left = std::clamp(frame.left(), available.left(), available.right() + 1 - width);
  const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - height);
  return {left, top, width, height};
}

void FitToScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  QMargins decorations(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  // Before the first show the window system has told no decorations yet: the
  // style's title bar and frame stand in for them.
  if (decorations.isNull()) {
    QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    decorations = QMargins(border, title + border, border, border);
  }
  const QRect frame = inner.marginsAdded(decorations);
  const QRect fitted = FitWithin(frame, screen->availableGeometry());
  if (fitted != frame) window.setGeometry(fitted.marginsRemoved(decorations));
}

}  // namespace orna
