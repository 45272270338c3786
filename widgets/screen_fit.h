// Windows placed within the screen's free area: a first size computed from the
// font, or a geometry remembered from another screen or another DPI, may not fit.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace orna {

// `frame` (the window with its title bar and borders) moved, and shrunk where it
// is larger, to lie within `available`; what already lies within stays as it is.
// Never smaller than `least` (a window cut short is worse than one over the edge:
// then its top left corner is kept on the area).
QRect FitWithin(const QRect& frame, const QRect& available, const QSize& least = QSize());

// Fits the top-level `window` within the free area of its screen (the task bar
// and docks left out), its decorations counted even before it is first shown.
void FitToScreen(QWidget& window);

}  // namespace orna
