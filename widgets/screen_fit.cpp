#include "widgets/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace orna {

QRect FitWithin(const QRect& frame, const QRect& available, const QSize& least) {
  if (available.isEmpty()) return frame;
  const int width = std::max(std::min(frame.width(), available.width()), least.width());
  const int height = std::max(std::min(frame.height(), available.height()), least.height());
  // Larger than the area even so: its top left corner stays visible.
  const int left = std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - width));
  const int top = std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - height));
  return {left, top, width, height};
}

void FitToScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  QMargins decorations(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  // Before the first show the window system has told no decorations yet (what
  // the frame geometry says then is not theirs): the style's title bar and
  // frame stand in for them.
  if (!window.isVisible() || decorations.isNull()) {
    QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    decorations = QMargins(border, title + border, border, border);
  }
  const QRect frame = inner.marginsAdded(decorations);
  const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize()).grownBy(decorations);
  const QRect fitted = FitWithin(frame, screen->availableGeometry(), least);
  if (fitted != frame) window.setGeometry(fitted.marginsRemoved(decorations));
}

}  // namespace orna
