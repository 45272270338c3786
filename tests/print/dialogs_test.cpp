#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "orna_version.h"
#include "print/about_dialog.h"
#include "print/preview_dialog.h"
#include "support/project_builders.h"
#include "support/qt_app.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

// Picks the widget that would receive a real key press: the focused child, or the dialog itself
// when nothing in it has focus.
QWidget* KeyTarget(QDialog& d) { return d.focusWidget() ? d.focusWidget() : &d; }

// The parameter is the key that should close a dialog. Only TEST_P bodies may call GetParam(); in
// a TEST_F body there is no parameter and googletest aborts.
class PrintDialogTest : public ::testing::TestWithParam<Qt::Key> {
 protected:
  // Qt needs an application object before the first widget is constructed.
  void SetUp() override { testing::TestApp<QApplication>(); }
};

TEST_F(PrintDialogTest, AboutShowsTitleVersionAndDate) {
  AboutDialog about(nullptr);
  EXPECT_EQ(about.windowTitle(), "About Orna Editor");
  QStringList texts;
  for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("Orna Editor"));
  EXPECT_TRUE(texts.contains("Version"));
  // The one version of every place: 1.5.0, never the old "1.05".
  EXPECT_EQ(FindControl<QLabel>(&about, about_ctl::kVersion)->text(),
            QString::asprintf("%u.%u.%u", build::kVersionMajor, build::kVersionMinor, build::kVersionPatch));
  EXPECT_EQ(FindControl<QLabel>(&about, about_ctl::kDate)->text(),
            QString::asprintf("%u.%u.%u", build::kReleaseYear, build::kReleaseMonth, build::kReleaseDay));
}

TEST_P(PrintDialogTest, AboutClosesOnKey) {
  AboutDialog about(nullptr);
  about.show();
  QTest::keyClick(KeyTarget(about), GetParam());
  EXPECT_FALSE(about.isVisible());
}

TEST_F(PrintDialogTest, AboutClosesOnOk) {
  AboutDialog about(nullptr);
  about.show();
  QTest::mouseClick(FindControl<QPushButton>(&about, kOkButtonId), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(PrintDialogTest, PreviewShowsEveryPageInAResizableWindow) {
  PreviewDialog preview(nullptr, BuildReport(testing::LargeProject(VORNA, 3)));
  preview.show();
  EXPECT_EQ(preview.windowTitle(), "Preview");
  EXPECT_GT(preview.PageCount(), 1);
  EXPECT_TRUE(preview.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(preview.windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes would mean a fixed-size window.
  EXPECT_NE(preview.minimumSize(), preview.maximumSize());
}

// The keyboard's way through the pages: PgDn and PgUp turn them, the zoom keys
// zoom, and the window says which page it shows; Print is a button of its own.
TEST_F(PrintDialogTest, PreviewTurnsPagesAndZoomsByKeyAndPrints) {
  PreviewDialog preview(nullptr, BuildReport(testing::LargeProject(VORNA, 3)));
  preview.show();
  preview.activateWindow();
  // Qt matches shortcuts against the active window, so keys sent before activation could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  QApplication::processEvents();
  const int pages = preview.PageCount();
  // The steps below go to page 3, so two pages would not be enough.
  ASSERT_GT(pages, 2);
  auto* page = preview.findChild<QLabel*>("previewPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text(), QStringLiteral("Page 1 of %1").arg(pages));
  QTest::keyClick(KeyTarget(preview), Qt::Key_PageDown);
  QTest::keyClick(KeyTarget(preview), Qt::Key_PageDown);
  EXPECT_EQ(preview.CurrentPage(), 3);
  EXPECT_EQ(page->text(), QStringLiteral("Page 3 of %1").arg(pages));
  QTest::keyClick(KeyTarget(preview), Qt::Key_PageUp);
  EXPECT_EQ(preview.CurrentPage(), 2);
  // From page 2, pages - 2 presses reach the end, so four are left over to push against it: with 5
  // pages, 7 presses where 3 suffice.
  for (int i = 0; i < pages + 2; ++i) QTest::keyClick(KeyTarget(preview), Qt::Key_PageDown);
  EXPECT_EQ(preview.CurrentPage(), pages) << "the last page stays the last";

  auto* view = preview.findChild<QPrintPreviewWidget*>();
  const qreal before = view->zoomFactor();
  QTest::keySequence(KeyTarget(preview), QKeySequence::ZoomIn);
  EXPECT_GT(view->zoomFactor(), before);
  QTest::keySequence(KeyTarget(preview), QKeySequence::ZoomOut);
  // The first step out may only undo the step in; the second has to take the zoom below where it
  // started.
  QTest::keySequence(KeyTarget(preview), QKeySequence::ZoomOut);
  EXPECT_LT(view->zoomFactor(), before);

  auto* print = preview.findChild<QPushButton*>("previewPrint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "&Print...");
}

TEST_F(PrintDialogTest, PreviewFitsTheScreen) {
  // A 1366x768 screen less a 32-pixel panel, and a large one.
  QSize laptop = PreviewWindowSize(QSize(1366, 736));
  // The height may be at most 736 - 48 = 688, the same limit the minimum size hint has to meet
  // below.
  EXPECT_LE(laptop.height() + 48, 736);
  EXPECT_LE(laptop.width(), 1366);
  EXPECT_EQ(PreviewWindowSize(QSize(1920, 1160)), QSize(720, 860)) << "a page at a readable scale where there is room";

  PreviewDialog preview(nullptr, BuildReport(testing::LargeProject(VORNA, 3)));
  preview.show();
  QRect room = preview.screen()->availableGeometry();
  // frameGeometry() includes the title bar and borders, which height() alone would miss.
  EXPECT_LE(preview.frameGeometry().height(), room.height());
  EXPECT_LE(preview.minimumSizeHint().height(), 768 - 80);
}

TEST_P(PrintDialogTest, PreviewClosesOnKey) {
  PreviewDialog preview(nullptr, BuildReport(testing::SmallProject(ORNA)));
  preview.show();
  QTest::keyClick(KeyTarget(preview), GetParam());
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(PrintDialogTest, PreviewClosesOnOkAndCancel) {
  for (int id : {kOkButtonId, kCancelButtonId}) {
    PreviewDialog preview(nullptr, BuildReport(testing::SmallProject(ORNA)));
    preview.show();
    QTest::mouseClick(FindControl<QPushButton>(&preview, id), Qt::LeftButton);
    EXPECT_FALSE(preview.isVisible()) << id;
    EXPECT_EQ(preview.result(), id == kOkButtonId ? QDialog::Accepted : QDialog::Rejected);
  }
}

// The lambda names every key but Return "Escape", so a third key needs a name of its own:
// googletest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Keys, PrintDialogTest, ::testing::Values(Qt::Key_Return, Qt::Key_Escape),
                         [](const auto& info) { return info.param == Qt::Key_Return ? "Enter" : "Escape"; });

}  // namespace
}  // namespace orna
