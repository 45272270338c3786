#include "edit/frame_strip_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "common/text_field.h"
#include "support/project_builders.h"
#include "support/qt_app.h"

namespace orna {
namespace {

using testing::ConstSegment;
using testing::LengthSegment;
using testing::MakeFrame;

FrameShape SampleShape() {
  FrameDef f = MakeFrame("R1", RECEIVE,
                         {ConstSegment({0x02}), LengthSegment(ARRAY, 20), ConstSegment({'O', 'K'}, ASCII),
                          LengthSegment(SKIP, kLengthToEnd)});
  SetText(f.responseFrameName, "S1");
  return DecodeFrameShape(f);
}

// Where the pictures go for a look: the build folder when the test runs under CTest.
QString PicturePath(const char* name) {
  const char* dir = std::getenv("ORNA_BUILD_DIR");
  return QDir(dir ? QString::fromLocal8Bit(dir) : QDir::tempPath()).filePath(QString::fromLatin1(name));
}

bool Dark(QRgb p) { return qGray(p) < 128; }

// The fill of every box stands in its top left corner, clear of the centred
// labels; and every first label line puts ink inside its own rectangle.
void ExpectBoxesPainted(const QImage& image, const StripLayout& layout, qreal ratio) {
  const QColor fills[] = {{}, QColor(0xC8, 0xDC, 0xF5), QColor(0xCD, 0xEB, 0xC8), QColor(0xE6, 0xE6, 0xE6)};
  for (const StripBox& box : layout.boxes) {
    SCOPED_TRACE(box.tip);
    QPoint corner(int((1 + box.rect.x + 3) * ratio), int((1 + box.rect.y + 3) * ratio));
    EXPECT_EQ(image.pixelColor(corner).rgb(), fills[box.kind].rgb());
    const StripRect& r = box.lines.front().rect;
    int ink = 0;
    for (int y = int((1 + r.y) * ratio); y < int((1 + r.Bottom()) * ratio); ++y)
      for (int x = int((1 + r.x) * ratio); x < int((1 + r.Right()) * ratio); ++x) ink += Dark(image.pixel(x, y));
    EXPECT_GT(ink, 4 * ratio * ratio);
  }
}

TEST(FrameStripView, PaintsTheStripAtOneAndTwiceTheScale) {
  ::orna::testing::TestApp<QApplication>();
  FrameStripView view;
  view.SetShape(SampleShape());
  view.resize(640, view.heightForWidth(640));
  StripLayout layout = view.CurrentLayout();
  ASSERT_EQ(layout.boxes.size(), 4u);
  EXPECT_TRUE(layout.boxes.back().open);
  EXPECT_EQ(layout.link.text, "Immediate Response: S1");
  // Everything the layout placed lies inside the widget.
  EXPECT_LE(layout.width + 2, view.width());
  EXPECT_LE(layout.height + 2, view.height());

  QImage once = view.grab().toImage();
  EXPECT_TRUE(once.save(PicturePath("frame_strip_1x.png")));
  ExpectBoxesPainted(once, layout, 1);

  QPixmap twice(view.size() * 2);
  twice.setDevicePixelRatio(2);
  twice.fill(Qt::white);
  view.render(&twice);
  QImage image = twice.toImage();
  EXPECT_TRUE(image.save(PicturePath("frame_strip_2x.png")));
  ExpectBoxesPainted(image, layout, 2);
}

TEST(FrameStripView, AsksForTheRoomItsLabelsNeed) {
  ::orna::testing::TestApp<QApplication>();
  FrameStripView view;
  view.SetShape(SampleShape());
  const StripMetrics m = StripMetricsFor(view.font(), nullptr, 1);
  EXPECT_GE(view.minimumSizeHint().width(), MinimumStripWidth(view.Shape(), m) + 2);
  // Squeezed to its minimum, the strip still keeps every label inside its box.
  view.resize(view.minimumSizeHint().width(), view.heightForWidth(view.minimumSizeHint().width()));
  for (const StripBox& box : view.CurrentLayout().boxes)
    for (const StripLabel& line : box.lines) {
      EXPECT_GE(line.rect.x, box.rect.x) << line.text;
      EXPECT_LE(line.rect.Right(), box.rect.Right()) << line.text;
    }
  // No frame: nothing to show, and almost no height taken from the panel.
  view.SetShape(FrameShape{});
  EXPECT_LE(view.heightForWidth(400), 2);
}

}  // namespace
}  // namespace orna
