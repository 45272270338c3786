// The frame strip on screen and on paper: the painter that draws a laid-out
// strip, and the widget of the frame information panel that lays it out for its
// own width.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>

#include "edit/frame_strip.h"

class QPainter;
class QPaintDevice;

namespace orna {

// The fill of a segment kind's box; whatever marks a segment elsewhere uses it too.
QColor StripFill(uint16_t kind);

// Labels measured with `font` on `device` (the screen for nullptr); `scale` is
// device units per point of the strip's lines and spacing.
StripMetrics StripMetricsFor(const QFont& font, const QPaintDevice* device, double scale);

// Draws `layout` with its top left corner at `origin`, its labels in `font`.
void DrawFrameStrip(QPainter& painter, QPointF origin, const StripLayout& layout, const QFont& font);

class FrameStripView : public QWidget {
  Q_OBJECT

 public:
  explicit FrameStripView(QWidget* parent = nullptr);

  // The frame to show; an empty shape shows nothing.
  void SetShape(FrameShape shape);
  const FrameShape& Shape() const { return shape_; }

  // The strip as it stands at the widget's present width.
  StripLayout CurrentLayout() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  StripLayout LayoutFor(double width) const;
  FrameShape shape_;
};

}  // namespace orna
