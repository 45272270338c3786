/*
 * Lays out small report documents for an A6-sized image and checks the resulting page items; one
 * test also draws a page and counts its dark pixels. The layout tests build a ReportDocument, hand
 * it to ReportPages with the device and the usable size, and walk the items page by page. They
 * rely on the order of the texts: file name, page number, then the body. Page breaks depend on how
 * large the fonts come out, so the resolution of the device has to be set before the layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <map>
#include <string>

#include "print/report_pages.h"
#include "support/qt_app.h"

namespace orna {
namespace {

// A small page (A6 at 72 dpi) so that little content runs over several pages.
class ReportPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApp<QApplication>();
    // A6 is 105 x 148 mm, at 72 dpi about 298 x 420 pixels; 72 / 0.0254 gives about 2835 dots per
    // metre.
    device_ = QImage(298, 420, QImage::Format_RGB32);
    device_.setDotsPerMeterX(2835);  // 72 dpi
    device_.setDotsPerMeterY(2835);
  }
  // The area given to the layout is 278 x 400, 20 less than the device each way.
  QSizeF PageSize() const { return QSizeF(device_.width() - 20, device_.height() - 20); }
  QImage device_;
};

// Block 0 is the heading and the last block the table; tests change them in place through
// blocks[0] and blocks.back().
ReportDocument TableDocument(int rows, std::string header) {
  ReportDocument doc;
  doc.fileName = "long.ent";
  ReportBlock heading;
  heading.kind = ReportBlockKind::HEADING;
  heading.level = 2;
  heading.text = "Rows";
  doc.blocks.push_back(heading);
  ReportBlock table;
  table.kind = ReportBlockKind::TABLE;
  table.table.header = {header, "Value"};
  table.table.widths = {1, 3};
  for (int i = 0; i < rows; ++i)
    table.table.rows.push_back({"Row" + std::to_string(i), "value of row " + std::to_string(i)});
  doc.blocks.push_back(table);
  return doc;
}

std::vector<QString> Texts(const std::vector<PageItem>& items) {
  std::vector<QString> texts;
  for (const PageItem& item : items)
    if (item.kind == PageItem::TEXT) texts.push_back(item.text);
  return texts;
}

TEST_F(ReportPagesTest, LongTableRunsOverPagesWithHeaderAndPageNumbersOnEach) {
  ReportPages pages(TableDocument(120, "Name"), &device_, PageSize());
  ASSERT_GT(pages.PageCount(), 2);
  std::map<QString, int> seen;
  for (int p = 0; p < pages.PageCount(); ++p) {
    std::vector<QString> texts = Texts(pages.Items(p));
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "long.ent");
    EXPECT_EQ(texts[1], QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.PageCount()));
    // Every page of the table starts with its header row.
    size_t body = p == 0 ? 3 : 2;  // after the heading on the first page
    EXPECT_EQ(texts[body], "Name") << "page " << p;
    EXPECT_EQ(texts[body + 1], "Value") << "page " << p;
    for (const PageItem& item : pages.Items(p)) {
      // Picks out the first column: "Rows" is the heading, and "value of row 0" begins with a
      // small letter. Row0 to Row119 must each be counted once, so a page break may neither drop
      // nor repeat a row.
      if (item.kind == PageItem::TEXT && item.text.startsWith("Row") && item.text != "Rows") ++seen[item.text];
      // Nothing runs past the foot of the page.
      EXPECT_LE(item.rect.bottom(), PageSize().height() + 0.01) << item.text.toStdString();
    }
  }
  ASSERT_EQ(seen.size(), 120u);
  for (const auto& [text, count] : seen) EXPECT_EQ(count, 1) << text.toStdString();
}

// A frame's segment table that runs onto another page names its frame again
// above the repeated header row; a table under a section heading does not.
TEST_F(ReportPagesTest, AFrameTableContinuedOnANewPageNamesItsFrame) {
  ReportDocument doc = TableDocument(120, "Segment");
  // Level 4 is what brings the repeated frame line. The plain table below keeps its level 2
  // heading, which is not repeated, so its second page goes straight to the header row.
  doc.blocks[0].level = 4;
  doc.blocks[0].text = "Frame 03: Ans&1";
  ReportPages pages(doc, &device_, PageSize());
  ASSERT_GT(pages.PageCount(), 1);
  for (int p = 1; p < pages.PageCount(); ++p) {
    std::vector<QString> texts = Texts(pages.Items(p));
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[2], "Frame 03: Ans&1 (continued)") << "page " << p;
    EXPECT_EQ(texts[3], "Segment") << "page " << p;
  }
  ReportPages plain(TableDocument(120, "Name"), &device_, PageSize());
  EXPECT_EQ(Texts(plain.Items(1))[2], "Name");
}

TEST_F(ReportPagesTest, LongTextsWrapInsideTheirColumnAndNothingIsLost) {
  // A hex value has no blank to break at; a cell taller than a page is split.
  std::string hex;
  // 160 times 16 digits make 2560 characters, more than the column can hold on one page.
  for (int i = 0; i < 160; ++i) hex += "0123456789ABCDEF";
  ReportDocument doc = TableDocument(0, "Label");
  doc.blocks.back().table.rows.push_back({"HEX", hex});
  ReportPages pages(doc, &device_, PageSize());
  QString joined;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(9);
  QFontMetricsF metrics(font, &device_);
  for (int p = 0; p < pages.PageCount(); ++p)
    for (const PageItem& item : pages.Items(p)) {
      // What passes this filter are the pieces of the hex value. Joined in page order they must
      // equal it exactly, so a wrap may not lose or repeat a digit, nor add a hyphen.
      if (item.kind != PageItem::TEXT || item.text == "HEX" || item.font != ReportFont::BODY) continue;
      joined += item.text;
      EXPECT_LE(item.rect.right(), PageSize().width() + 0.01);
      EXPECT_LE(metrics.horizontalAdvance(item.text), item.rect.width() + 0.01);
    }
  EXPECT_EQ(joined.toStdString(), hex);
  EXPECT_GT(pages.PageCount(), 1);
}

TEST_F(ReportPagesTest, HeadingNeverEndsAPage) {
  ReportDocument doc;
  for (int i = 0; i < 60; ++i) {
    ReportBlock h;
    h.kind = ReportBlockKind::HEADING;
    h.level = 4;
    h.text = "Frame " + std::to_string(i);
    doc.blocks.push_back(h);
    ReportBlock t;
    t.text = "Summary " + std::to_string(i);
    doc.blocks.push_back(t);
  }
  ReportPages pages(doc, &device_, PageSize());
  ASSERT_GT(pages.PageCount(), 1);
  for (int p = 0; p < pages.PageCount(); ++p) {
    std::vector<QString> texts = Texts(pages.Items(p));
    EXPECT_FALSE(texts.back().startsWith("Frame")) << "page " << p;
    // The text right after each heading stands on the same page.
    for (size_t i = 2; i < texts.size(); ++i) {
      if (!texts[i].startsWith("Frame")) continue;
      // mid(6) drops "Frame ", so "Frame 7" asks for "Summary 7". at() throws when nothing follows
      // the heading, where [] would read past the end.
      EXPECT_EQ(texts.at(i + 1), "Summary " + texts[i].mid(6));
    }
  }
}

TEST(ReportText, DecodesUtf8OrSingleByteAndHidesControlCharacters) {
  EXPECT_EQ(ReportText("Pl\xC3\xA4n.ent"), QString::fromUtf8("Pl\xC3\xA4n.ent"));
  EXPECT_EQ(ReportText("Pl\xE4n"), QString::fromUtf8("Pl\xC3\xA4n"));  // not UTF-8: the single-byte set
  // The literal is split because B is a hex digit: written in one piece, "\x01B" would be read as
  // a single escape.
  EXPECT_EQ(ReportText("A\x01"
                       "B"),
            QString("A") + QChar(QChar::ReplacementCharacter) + "B");
}

TEST_F(ReportPagesTest, DrawnPageIsNotBlank) {
  ReportPages pages(TableDocument(3, "Name"), &device_, PageSize());
  device_.fill(Qt::white);
  QPainter painter(&device_);
  pages.DrawPage(painter, 0);
  painter.end();
  int dark = 0;
  for (int y = 0; y < device_.height(); ++y)
    for (int x = 0; x < device_.width(); ++x) dark += qGray(device_.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200);
}

}  // namespace
}  // namespace orna
