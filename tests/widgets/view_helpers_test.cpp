#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include "support/qt_app.h"
#include "widgets/plain_text.h"
#include "widgets/screen_fit.h"

namespace orna {
namespace {

class ViewHelpers : public ::testing::Test {
 protected:
  ViewHelpers() { testing::TestApp<QApplication>(); }
};

TEST(ScreenFit, AWindowIsMovedAndShrunkIntoTheFreeArea) {
  const QRect screen(0, 0, 1280, 860);  // a 1280 x 900 screen less its task bar
  struct Case {
    QRect window, fitted;
  } cases[] = {
      {{100, 50, 800, 600}, {100, 50, 800, 600}},        // fits: left as it is
      {{0, 0, 1284, 1328}, {0, 0, 1280, 860}},           // the first window at 192 DPI
      {{900, 700, 800, 600}, {480, 260, 800, 600}},      // hangs over the right and the bottom
      {{-2500, -40, 800, 600}, {0, 0, 800, 600}},        // left on a screen that is gone
      {{3000, 2000, 2000, 300}, {0, 560, 1280, 300}},    // both: too wide and off the screen
  };
  for (const Case& c : cases) EXPECT_EQ(FitWithin(c.window, screen), c.fitted) << c.window.x() << "," << c.window.y();
  // Not smaller than the least size the window can have: its top left corner on the screen.
  EXPECT_EQ(FitWithin({300, 200, 1500, 700}, screen, QSize(1400, 500)), QRect(0, 160, 1400, 700));
  // A screen at negative coordinates (left of the main one).
  EXPECT_EQ(FitWithin({0, 0, 400, 300}, {-1920, 0, 1920, 1080}), QRect(-400, 0, 400, 300));
}

TEST_F(ViewHelpers, AWindowLargerThanItsScreenFitsWithItsTitleBar) {
  QWidget window;
  window.resize(5000, 4000);
  window.move(200, 200);
  FitToScreen(window);
  const QRect available = window.screen()->availableGeometry();
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  EXPECT_TRUE(available.contains(window.geometry())) << window.geometry().width() << "x" << window.geometry().height();
  EXPECT_LE(window.geometry().height(), available.height() - title);
  EXPECT_GE(window.geometry().top(), available.top() + title);
}

TEST_F(ViewHelpers, PlainCaptionShowsEveryAmpersandAndUnderlinesNothing) {
  for (const char* name : {"R&D", "&", "A&&B", "Pump&"}) {
    QString caption = PlainCaption(QString::fromLatin1(name));
    EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << name;
    // What a group box draws: each "&&" as one '&'.
    QString drawn = caption;
    // "A&&B" has to survive too, so each '&' is doubled singly: "A&&&&B" collapses to "A&&B"
    // again.
    drawn.replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(drawn, QString::fromLatin1(name));
  }
  EXPECT_EQ(PlainCaption("Frame information[00:Req]"), "Frame information[00:Req]");
}

TEST_F(ViewHelpers, PlainTextLabelsReadNoMarkup) {
  QLabel free;
  SetPlainText(&free, "<b>Pump</b> & Co");
  EXPECT_EQ(free.textFormat(), Qt::PlainText);
  EXPECT_EQ(free.text(), "<b>Pump</b> & Co");

  QLineEdit field;
  QLabel buddy;
  buddy.setBuddy(&field);
  SetPlainText(&buddy, "R&D");
  EXPECT_TRUE(QKeySequence::mnemonic(buddy.text()).isEmpty()) << "a buddy label would underline D";
}

}  // namespace
}  // namespace orna
