#include "edit/frame_strip_view.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>
#include <cmath>

namespace orna {
namespace {

// Labels are single-byte texts of the model, as the panel's text shows them.
QString Label(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QRectF Rect(QPointF origin, const StripRect& r) {
  return QRectF(origin.x() + r.x, origin.y() + r.y, r.width, r.height);
}

void DrawText(QPainter& painter, QPointF origin, const StripLabel& label, qreal ascent) {
  if (label.text.empty()) return;
  QRectF r = Rect(origin, label.rect);
  painter.drawText(QPointF(r.left(), r.top() + ascent), Label(label.text));
}

// An open segment has no right edge: it ends in a zigzag, as a band torn off,
// since its data run on to the end of the frame.
void DrawOpenBox(QPainter& painter, const QRectF& r, qreal unit) {
  const qreal tooth = std::max<qreal>(6 * unit, 4);
  QPolygonF zigzag;
  bool in = false;
  for (qreal y = r.top(); y < r.bottom(); y += tooth, in = !in) zigzag << QPointF(r.right() - (in ? tooth : 0), y);
  zigzag << QPointF(r.right() - (in ? tooth : 0), r.bottom());
  QPolygonF outline = zigzag;
  outline << r.bottomLeft() << r.topLeft();
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(outline);
  painter.restore();
  painter.drawPolyline(QPolygonF{zigzag.first(), r.topLeft(), r.bottomLeft(), zigzag.last()});
  painter.drawPolyline(zigzag);
}

}  // namespace

// Kinds told apart by a light fill that still prints as distinct greys.
QColor StripFill(uint16_t kind) {
  switch (kind) {
    case CONST:
      return QColor(0xC8, 0xDC, 0xF5);
    case ARRAY:
      return QColor(0xCD, 0xEB, 0xC8);
    case SKIP:
      return QColor(0xE6, 0xE6, 0xE6);
    default:
      return QColor(0xF5, 0xC8, 0xC8);
  }
}

StripMetrics StripMetricsFor(const QFont& font, const QPaintDevice* device, double scale) {
  // QFontMetricsF holds the font and device; the measure keeps its own copy.
  QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  return {scale, std::ceil(fm.lineSpacing()),
          [fm](const std::string& text) { return std::ceil(fm.horizontalAdvance(Label(text))); }};
}

void DrawFrameStrip(QPainter& painter, QPointF origin, const StripLayout& layout, const QFont& font) {
  painter.save();
  painter.setFont(font);
  const qreal ascent = QFontMetricsF(font, painter.device()).ascent();
  // Pens and marks grow with the device's density: one unit is a pixel at 96 dpi.
  const qreal unit = painter.device() ? std::max<qreal>(painter.device()->logicalDpiY() / 96.0, 1) : 1;
  QPen edge(QColor(0x40, 0x40, 0x40));
  edge.setWidthF(std::max<qreal>(unit, 1));
  edge.setCosmetic(false);
  for (const StripBox& box : layout.boxes) {
    QRectF r = Rect(origin, box.rect);
    painter.setPen(edge);
    painter.setBrush(StripFill(box.kind));
    if (box.open) {
      DrawOpenBox(painter, r, unit);
    } else {
      painter.fillRect(r, painter.brush());
      painter.drawRect(r);
    }
    painter.setPen(Qt::black);
    for (const StripLabel& line : box.lines) DrawText(painter, origin, line, ascent);
    // A tick from the box's left edge down to its offset.
    painter.setPen(edge);
    painter.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.left(), Rect(origin, box.offset.rect).top()));
    painter.setPen(Qt::black);
    DrawText(painter, origin, box.offset, ascent);
  }
  if (!layout.endOffset.text.empty()) {
    QRectF last = Rect(origin, layout.boxes.back().rect);
    painter.setPen(edge);
    painter.drawLine(last.bottomRight(), QPointF(last.right(), Rect(origin, layout.endOffset.rect).top()));
    painter.setPen(Qt::black);
    DrawText(painter, origin, layout.endOffset, ascent);
  }
  painter.setPen(Qt::black);
  DrawText(painter, origin, layout.link, ascent);
  painter.restore();
}

FrameStripView::FrameStripView(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void FrameStripView::SetShape(FrameShape shape) {
  shape_ = std::move(shape);
  updateGeometry();
  update();
}

StripLayout FrameStripView::LayoutFor(double width) const {
  // Screen pixels are the units; the scale factor of a high-density screen is
  // applied by Qt below them.
  return LayoutFrameStrip(shape_, width, StripMetricsFor(font(), nullptr, 1));
}

StripLayout FrameStripView::CurrentLayout() const { return LayoutFor(width() - 2); }

QSize FrameStripView::sizeHint() const {
  return QSize(int(std::ceil(LayoutFor(0).width)) + 2, heightForWidth(width()));
}

QSize FrameStripView::minimumSizeHint() const { return sizeHint(); }

int FrameStripView::heightForWidth(int width) const {
  // The frame of pen around the strip takes a pixel on each side.
  return int(std::ceil(LayoutFor(width - 2).height)) + 2;
}

void FrameStripView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFrameStrip(painter, QPointF(1, 1), CurrentLayout(), font());
}

bool FrameStripView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QPointF at = QPointF(help->pos()) - QPointF(1, 1);
    for (const StripBox& box : CurrentLayout().boxes) {
      if (at.x() >= box.rect.x && at.x() < box.rect.Right() && at.y() >= box.rect.y && at.y() < box.rect.Bottom()) {
        QToolTip::showText(help->globalPos(), Label(box.tip), this);
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace orna
