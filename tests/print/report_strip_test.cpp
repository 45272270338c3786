#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "print/report_pages.h"
#include "support/project_builders.h"
#include "support/qt_app.h"

namespace orna {
namespace {

// Each frame of the report carries its strip under its summary; on a small page
// (A6 at 72 dpi) the strips must stay whole, inside the body and with their frame.
TEST(ReportStrip, EachFrameIsDrawnWholeUnderItsSummary) {
  ::orna::testing::TestApp<QApplication>();
  QImage device(298, 420, QImage::Format_RGB32);
  device.setDotsPerMeterX(2835);
  device.setDotsPerMeterY(2835);
  const QSizeF page(278, 400);

  ProjectModel model = ::orna::testing::LargeProject(ORNA, 2);
  ReportDocument doc = BuildReport(model);
  int frames = 0;
  for (const FrameGroup& g : model.groups)
    for (const auto& f : g.frames) frames += f ? 1 : 0;
  ASSERT_GT(frames, 20);

  ReportPages pages(doc, &device, page);
  ASSERT_GT(pages.PageCount(), 5);
  int strips = 0;
  for (int p = 0; p < pages.PageCount(); ++p) {
    const std::vector<PageItem>& items = pages.Items(p);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind != PageItem::STRIP) continue;
      ++strips;
      const PageItem& strip = items[i];
      EXPECT_TRUE(pages.BodyRect().contains(strip.rect)) << "page " << p;
      EXPECT_LE(strip.strip.width, strip.rect.width() + 0.01);
      // The line right before it is a summary: a direction word opens it.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(items[i - 1].kind, PageItem::TEXT);
      EXPECT_TRUE(items[i - 1].text.startsWith("Receive") || items[i - 1].text.startsWith("Send"))
          << items[i - 1].text.toStdString();
    }
  }
  EXPECT_EQ(strips, frames);
}

}  // namespace
}  // namespace orna
