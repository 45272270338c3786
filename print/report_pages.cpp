/*
 * Lays the report out once, for one device and page size, and then draws any page from the result.
 * The constructor sets up the fonts and the body area, and its Builder walks the blocks with a
 * cursor `y`, adding text, lines, boxes and strips at fixed places and opening a new page where
 * the room runs out. Page headers come last, when the total is known. DrawPage only replays a
 * page's items in their stored order. All positions are in device units, so the pages must be
 * drawn on a device of the same resolution.
 */
#include "print/report_pages.h"

#include <QCoreApplication>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringDecoder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "edit/frame_strip_view.h"

namespace orna {
namespace {

// The enum value is the index into fonts_, ascent_ and the constructor's style list, so the order
// of all of them must agree.
int Index(ReportFont f) { return int(f); }

ReportFont HeadingFont(int level) {
  switch (level) {
    case 1:
      return ReportFont::TITLE;
    case 2:
      return ReportFont::SECTION;
    case 3:
      return ReportFont::LIST;
    default:
      return ReportFont::FRAME;
  }
}

}  // namespace

QString ReportText(const std::string& bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  // One byte sequence that is not valid UTF-8 sends the whole text through Latin-1. The lone 0xB6
  // that PrintableItemLine puts in is such a byte, and so comes out as the pilcrow.
  if (utf8.hasError()) text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  // Control characters, tabs and line feeds included, become visible replacement marks and cannot
  // act as line breaks in the layout.
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar::ReplacementCharacter;
  return text;
}

struct ReportPages::Builder {
  ReportPages& out;
  const QPaintDevice* device;
  qreal pt;  // device units per point
  // The top of the next item on the current page; it grows downwards.
  qreal y = 0;
  bool pageTop = true;  // nothing of the body on this page yet
  QString owner;        // the frame whose heading came last, for a table continued on a new page

  qreal LineHeight(ReportFont f) const { return QFontMetricsF(out.fonts_[Index(f)], device).lineSpacing(); }

  // The text broken into lines of at most `width`, at word boundaries where it can.
  QStringList Wrap(const QString& text, ReportFont f, qreal width) const {
    // Empty text still counts as one line, so an empty cell or text block keeps its height.
    if (text.isEmpty()) return {QString()};
    QTextLayout layout(text, out.fonts_[Index(f)], device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // At least 1, as a narrow column less its padding could leave no width at all.
      line.setLineWidth(std::max<qreal>(width, 1));
      lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
  }

  std::vector<PageItem>& Page() { return out.pages_.back(); }

  void NewPage() {
    out.pages_.emplace_back();
    y = out.body_.top();
    pageTop = true;
  }

  qreal Room() const { return out.body_.bottom() - y; }

  void Put(PageItem::Kind kind, QRectF rect, QString text = {}, ReportFont f = ReportFont::BODY) {
    Page().push_back(PageItem{kind, rect, std::move(text), f});
    pageTop = false;
  }

  void Lines(const QString& text, ReportFont f) {
    qreal lh = LineHeight(f);
    for (const QString& line : Wrap(text, f, out.body_.width())) {
      // On a fresh page the line is placed even if it is too tall, since another page would offer
      // no more room.
      if (Room() < lh && !pageTop) NewPage();
      Put(PageItem::TEXT, QRectF(out.body_.left(), y, out.body_.width(), lh), line, f);
      y += lh;
    }
  }

  // `follow`: the room that what comes right after the heading needs on its page.
  void Heading(const ReportBlock& b, qreal follow = 0) {
    ReportFont f = HeadingFont(b.level);
    // A frame's table that runs onto another page says again whose it is.
    owner = b.level >= 4 ? ReportText(b.text) : QString();
    qreal before = b.level == 1 ? 0 : b.level == 2 ? 10 * pt : b.level == 3 ? 6 * pt : 4 * pt;
    QStringList lines = Wrap(ReportText(b.text), f, out.body_.width());
    // A heading never stands alone at the foot of a page.
    qreal keep = before + lines.size() * LineHeight(f) + std::max(follow, 2 * LineHeight(ReportFont::BODY)) + 4 * pt;
    // A one-line section heading needs 10 pt, its own line, `follow` or two body lines, whichever
    // is more, and 4 pt. At the top of a page the space before it is dropped.
    if (!pageTop && Room() < keep)
      NewPage();
    else if (!pageTop)
      y += before;
    Lines(ReportText(b.text), f);
    if (b.level <= 2) {
      Put(PageItem::RULE, QRectF(out.body_.left(), y + pt, out.body_.width(), 0));
      y += 3 * pt;
    } else {
      y += pt;
    }
  }

  // A frame's picture. Its sizes are those of the screen at 96 dpi, in points here.
  StripLayout StripOf(const FrameShape& shape) const {
    const QFont& f = out.fonts_[Index(ReportFont::BODY)];
    // A screen pixel at 96 dpi is 72/96 of a point, so 20 pixels become 15 pt on paper.
    return LayoutFrameStrip(shape, out.body_.width(), StripMetricsFor(f, device, pt * 72 / 96));
  }

  // A strip wider than the page (never at eight segments) is drawn smaller, not cut.
  qreal StripHeight(const StripLayout& layout) const {
    // Zero means "no strip": Summary then stops after the text.
    if (layout.boxes.empty() && layout.link.text.empty()) return 0;
    // A strip 600 wide and 40 high on a body 300 wide is halved to a height of 20. The 4 pt are
    // the gaps, 2 above and 2 below.
    return layout.height * std::min<qreal>(1, out.body_.width() / std::max<qreal>(layout.width, 1)) + 4 * pt;
  }

  // A frame's summary and its strip stand together on one page.
  void Summary(const QString& text, const FrameShape& shape) {
    StripLayout layout = StripOf(shape);
    qreal height = StripHeight(layout);
    qreal lines = Wrap(text, ReportFont::BODY, out.body_.width()).size() * LineHeight(ReportFont::BODY) + 2 * pt;
    // Text and strip are measured together before either is placed, because a page can no longer
    // be changed once the text is on it.
    if (!pageTop && Room() < lines + height) NewPage();
    Lines(text, ReportFont::BODY);
    y += 2 * pt;
    if (height == 0) return;
    PageItem item{PageItem::STRIP,
                  QRectF(out.body_.left(), y + 2 * pt, out.body_.width(), height - 4 * pt),
                  {},
                  ReportFont::BODY};
    item.strip = std::move(layout);
    // Added without Put, which carries no strip, so pageTop has to be cleared by hand.
    Page().push_back(std::move(item));
    pageTop = false;
    y += height;
  }

  qreal SummaryHeight(const ReportBlock& b) const {
    if (b.kind != ReportBlockKind::TEXT || !b.frameShape) return 0;
    // Must add up to the same height as in Summary; otherwise a heading could stay behind while
    // its summary moves to the next page.
    return Wrap(ReportText(b.text), ReportFont::BODY, out.body_.width()).size() * LineHeight(ReportFont::BODY) +
           2 * pt + StripHeight(StripOf(*b.frameShape));
  }

  struct Column {
    qreal x;
    qreal width;
  };

  std::vector<Column> Columns(const ReportTable& t, size_t count) const {
    std::vector<int> w = t.widths;
    // Columns without a given width get a share of 1, and surplus widths are dropped.
    w.resize(count, 1);
    int sum = 0;
    // The raised value is stored back, so the sum is at least the number of columns and never
    // zero. Widths {1, 6} on a body of 700 give 100 and 600.
    for (int& v : w) sum += (v = std::max(v, 1));
    std::vector<Column> cols;
    qreal x = out.body_.left();
    for (int v : w) {
      qreal width = out.body_.width() * v / sum;
      cols.push_back({x, width});
      x += width;
    }
    return cols;
  }

  // One row of cells from line `from` on, `count` lines high.
  void RowSlice(const std::vector<Column>& cols, const std::vector<QStringList>& cells, int from, int count,
                ReportFont f, bool shaded) {
    qreal pad = 2 * pt;
    qreal lh = LineHeight(f);
    qreal h = count * lh + 2 * pad;
    for (size_t c = 0; c < cols.size(); ++c) {
      QRectF cell(cols[c].x, y, cols[c].width, h);
      // Shade, box and text go in this order, since a later item is painted over an earlier one.
      if (shaded) Put(PageItem::SHADE, cell);
      Put(PageItem::BOX, cell);
      // A cell with fewer lines than the slice stops early, but its box keeps the full height of
      // the row.
      for (int i = from; i < from + count && i < cells[c].size(); ++i) {
        if (cells[c][i].isEmpty()) continue;
        Put(PageItem::TEXT, QRectF(cell.left() + pad, y + pad + (i - from) * lh, cell.width() - 2 * pad, lh),
            cells[c][i], f);
      }
    }
    y += h;
  }

  std::vector<QStringList> Cells(const std::vector<std::string>& row, const std::vector<Column>& cols,
                                 ReportFont f) const {
    std::vector<QStringList> cells;
    // A row shorter than the table is filled up with empty cells. The 4 pt taken off the width are
    // the 2 pt of padding on each side.
    for (size_t c = 0; c < cols.size(); ++c)
      cells.push_back(Wrap(c < row.size() ? ReportText(row[c]) : QString(), f, cols[c].width - 4 * pt));
    return cells;
  }

  static int Height(const std::vector<QStringList>& cells) {
    int n = 1;
    for (const QStringList& c : cells) n = std::max(n, int(c.size()));
    return n;
  }

  void Table(const ReportTable& t) {
    size_t count = t.header.size();
    for (const auto& row : t.rows) count = std::max(count, row.size());
    if (count == 0) return;
    std::vector<Column> cols = Columns(t, count);
    qreal pad = 2 * pt;
    qreal lh = LineHeight(ReportFont::BODY);
    std::vector<QStringList> head;
    qreal headHeight = 0;
    if (!t.header.empty()) {
      head = Cells(t.header, cols, ReportFont::BOLD);
      headHeight = Height(head) * LineHeight(ReportFont::BOLD) + 2 * pad;
    }
    auto header = [&] {
      if (!head.empty()) RowSlice(cols, head, 0, Height(head), ReportFont::BOLD, true);
    };
    // Whole lines that still fit inside the padding: room 100, padding 4 and line height 20 give
    // 92 / 20, so 4. The tiny addend keeps an exact fit from being rounded down by one; the result
    // can be negative.
    auto fit = [&] { return int(std::floor((Room() - 2 * pad) / lh + 1e-9)); };
    y += 2 * pt;
    bool first = true;
    for (const auto& row : t.rows) {
      std::vector<QStringList> cells = Cells(row, cols, ReportFont::BODY);
      int n = Height(cells);
      qreal whole = n * lh + 2 * pad;
      bool fitsFreshPage = headHeight + whole <= out.body_.height();
      if (first) {
        // The header row goes with the first row, or at least its first line.
        if (!pageTop && Room() < headHeight + (fitsFreshPage ? whole : lh + 2 * pad)) NewPage();
        header();
        first = false;
      }
      // Each turn places one slice. A row of 100 lines, with room for 30 here and 45 on each new
      // page, is cut into 30, 45 and 25.
      for (int done = 0; done < n;) {
        int room = fit();
        // A row moves to the next page whole when it fits there; only a row
        // taller than a page is split.
        if (room < n - done && (room < 1 || (done == 0 && fitsFreshPage))) {
          NewPage();
          if (!owner.isEmpty())
            Lines(QCoreApplication::translate("orna::ReportPages", "%1 (continued)").arg(owner), ReportFont::BOLD);
          header();
          // Measured again, because the "(continued)" line and the header row have used part of
          // the new page.
          room = fit();
        }
        // A page too small for one line still takes one, so that the layout ends.
        int take = std::clamp(room, 1, n - done);
        RowSlice(cols, cells, done, take, ReportFont::BODY, false);
        done += take;
      }
    }
    y += 4 * pt;
  }

  void PageHeaders(const QString& name) {
    QFont f = out.fonts_[Index(ReportFont::PAGE_HEADER)];
    QFontMetricsF fm(f, device);
    qreal lh = fm.lineSpacing();
    qreal width = out.body_.width();
    // Known only when the last block is laid out, so this must run after all the others.
    int total = int(out.pages_.size());
    for (int i = 0; i < total; ++i) {
      QString page = QCoreApplication::translate("orna::ReportPages", "Page %1 of %2").arg(i + 1).arg(total);
      qreal pageWidth = fm.horizontalAdvance(page);
      // The name gets what the page number leaves, less a 12 pt gap, and loses its middle when too
      // long, so its start and end stay readable.
      QString shown = fm.elidedText(name, Qt::ElideMiddle, std::max<qreal>(width - pageWidth - 12 * pt, 1));
      std::vector<PageItem>& items = out.pages_[i];
      items.insert(
          items.begin(),
          {PageItem{PageItem::TEXT, QRectF(0, 0, width - pageWidth, lh), shown, ReportFont::PAGE_HEADER},
           PageItem{PageItem::TEXT, QRectF(width - pageWidth, 0, pageWidth, lh), page, ReportFont::PAGE_HEADER},
           PageItem{PageItem::RULE, QRectF(0, lh + pt, width, 0), {}, ReportFont::PAGE_HEADER}});
    }
  }
};

ReportPages::ReportPages(const ReportDocument& doc, const QPaintDevice* device, QSizeF pageSize) {
  // A point is 1/72 inch: at 1200 dpi pt is about 16.7 units, at 96 dpi about 1.33.
  const qreal pt = device->logicalDpiY() / 72.0;
  // Half a point, but at least one unit: about 8.3 at 1200 dpi, while the 0.67 at 96 dpi becomes
  // 1.
  pen_ = std::max<qreal>(0.5 * pt, 1);
  const struct {
    qreal size;
    bool bold;
  } kStyles[kReportFonts] = {{9, false}, {9, true}, {8, false}, {15, true}, {12, true}, {10.5, true}, {9.5, true}};
  for (int i = 0; i < kReportFonts; ++i) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(kStyles[i].size);
    f.setBold(kStyles[i].bold);
    fonts_[i] = f;
    ascent_[i] = QFontMetricsF(f, device).ascent();
  }
  qreal headerHeight = QFontMetricsF(fonts_[Index(ReportFont::PAGE_HEADER)], device).lineSpacing() + 8 * pt;
  // The body starts below the page header and keeps a height of at least 1, even on a page smaller
  // than the header.
  body_ = QRectF(0, headerHeight, pageSize.width(), std::max<qreal>(pageSize.height() - headerHeight, 1));

  Builder b{*this, device, pt, 0, true, {}};
  // Opened before any block, so Page() is valid from the start and an empty document still has one
  // page.
  b.NewPage();
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    const ReportBlock& block = doc.blocks[i];
    switch (block.kind) {
      case ReportBlockKind::HEADING:
        // A frame heading reserves room for its summary and strip; before any other block this is
        // 0 and the minimum of two body lines applies.
        b.Heading(block, i + 1 < doc.blocks.size() ? b.SummaryHeight(doc.blocks[i + 1]) : 0);
        break;
      case ReportBlockKind::TEXT:
        if (block.frameShape) {
          b.Summary(ReportText(block.text), *block.frameShape);
          break;
        }
        b.Lines(ReportText(block.text), ReportFont::BODY);
        b.y += 2 * pt;
        break;
      case ReportBlockKind::TABLE:
        b.Table(block.table);
        break;
    }
  }
  b.PageHeaders(ReportText(doc.fileName));
}

// `page` counts from 0 and must be below PageCount(). The painter's state is restored at the end,
// so a caller can draw page after page with it.
void ReportPages::DrawPage(QPainter& painter, int page) const {
  painter.save();
  QPen pen(Qt::black);
  pen.setWidthF(pen_);
  for (const PageItem& item : pages_[page]) {
    switch (item.kind) {
      case PageItem::TEXT:
        painter.setFont(fonts_[Index(item.font)]);
        painter.setPen(Qt::black);
        // drawText expects the baseline, while the rectangle holds the top of the line, hence the
        // ascent.
        painter.drawText(QPointF(item.rect.left(), item.rect.top() + ascent_[Index(item.font)]), item.text);
        break;
      case PageItem::SHADE:
        painter.fillRect(item.rect, QColor(230, 230, 230));
        break;
      case PageItem::BOX:
        painter.setPen(pen);
        // Without this, a brush set earlier would fill the box and hide the shade under it.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
        break;
      case PageItem::RULE:
        painter.setPen(pen);
        painter.drawLine(item.rect.topLeft(), item.rect.topRight());
        break;
      case PageItem::STRIP: {
        // The same ratio as in StripHeight, so the strip fills just the height reserved for it.
        qreal shrink = std::min<qreal>(1, item.rect.width() / std::max<qreal>(item.strip.width, 1));
        // A save of its own, so that the shift and scale end with this strip and the next items
        // land in page coordinates.
        painter.save();
        painter.translate(item.rect.topLeft());
        painter.scale(shrink, shrink);
        DrawFrameStrip(painter, QPointF(0, 0), item.strip, fonts_[Index(item.font)]);
        painter.restore();
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace orna
