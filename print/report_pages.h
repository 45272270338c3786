// The report laid out on pages: what stands where on each page, measured with
// the fonts of the device the pages will be drawn on. Every page carries a
// header with the file name and "Page n of N"; tables keep their rows whole
// where they can and repeat their header row on each page they run onto.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

#include "edit/frame_strip.h"
#include "print/report.h"

class QPainter;
class QPaintDevice;

namespace orna {

enum class ReportFont { BODY, BOLD, PAGE_HEADER, TITLE, SECTION, LIST, FRAME };
inline constexpr int kReportFonts = 7;

struct PageItem {
  enum Kind { TEXT, SHADE, BOX, RULE, STRIP };
  Kind kind = TEXT;
  QRectF rect;  // TEXT: the line's box; RULE: drawn along the top edge; STRIP: the picture's box
  QString text;
  ReportFont font = ReportFont::BODY;
  StripLayout strip = {};  // STRIP: a frame's segments, laid out from the box's top left
};

class ReportPages {
 public:
  // Lays `doc` out on pages whose drawing area is `pageSize` (from 0,0, in the
  // units of `device`).
  ReportPages(const ReportDocument& doc, const QPaintDevice* device, QSizeF pageSize);

  int PageCount() const { return int(pages_.size()); }
  const std::vector<PageItem>& Items(int page) const { return pages_[page]; }
  // The area below the page header that the body uses.
  QRectF BodyRect() const { return body_; }

  void DrawPage(QPainter& painter, int page) const;

 private:
  struct Builder;
  QFont fonts_[kReportFonts];
  qreal ascent_[kReportFonts] = {};
  qreal pen_ = 1;
  QRectF body_;
  std::vector<std::vector<PageItem>> pages_;
};

// A text of the report as the pages show it: UTF-8 when it is valid UTF-8, else
// the single-byte set; control characters become the replacement character.
QString ReportText(const std::string& bytes);

}  // namespace orna
