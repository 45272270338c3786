#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>

#include "print/printer_port.h"
#include "print/printing.h"
#include "support/project_builders.h"
#include "support/qt_app.h"

namespace orna {
namespace {

// A printer that draws each page into an image and remembers what the job did.
class FakePrinter : public PrinterPort {
 public:
  std::function<void(int page)> onPage;  // when a page starts
  bool refuseStart = false;

  QString name;
  bool started = false;
  bool ended = false;
  bool aborted = false;
  std::vector<int> inkPerPage;  // dark pixels of each finished page

  bool StartDocument(const QString& docName) override {
    name = docName;
    started = true;
    if (refuseStart) return false;
    StartPage();
    return true;
  }
  QPainter& Painter() override { return painter_; }
  QSizeF PageSize() const override { return QSizeF(kWidth, kHeight); }
  bool NewPage() override {
    FinishPage();
    StartPage();
    return true;
  }
  bool EndDocument() override {
    FinishPage();
    ended = true;
    return true;
  }
  void AbortDocument() override {
    if (painter_.isActive()) painter_.end();
    aborted = true;
  }
  int PagesStarted() const { return pages_; }

 private:
  static constexpr int kWidth = 500, kHeight = 700;
  void StartPage() {
    page_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    page_.fill(Qt::white);
    painter_.begin(&page_);
    if (onPage) onPage(pages_++);
  }
  void FinishPage() {
    painter_.end();
    int ink = 0;
    for (int y = 0; y < page_.height(); ++y)
      for (int x = 0; x < page_.width(); ++x) ink += qGray(page_.pixel(x, y)) < 128;
    inkPerPage.push_back(ink);
  }
  QImage page_;
  QPainter painter_;
  int pages_ = 0;
};

QDialog* PrintingWindowOf(QWidget& main) { return main.findChild<QDialog*>("id_620"); }

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override { main_.show(); }
  QApplication& app_ = testing::TestApp<QApplication>();  // before any widget
  QWidget main_;
  FakePrinter printer_;
};

TEST_F(PrintJobTest, PrintsEveryPageOfTheReportNamedAfterTheFile) {
  ProjectModel model = testing::LargeProject(VORNA, 4);
  std::vector<bool> mainEnabled;
  bool windowShown = false;
  printer_.onPage = [&](int) {
    mainEnabled.push_back(main_.isEnabled());
    QDialog* w = PrintingWindowOf(main_);
    ASSERT_NE(w, nullptr);
    windowShown = w->isVisible() && w->isEnabled() && w->windowTitle() == "Orna Editor";
    QLabel* label = w->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Printing...");
    EXPECT_EQ(w->findChild<QPushButton*>("id_2")->text(), "Cancel");
  };
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_), 0);

  EXPECT_EQ(printer_.name, "plant.ent");
  EXPECT_TRUE(printer_.ended);
  EXPECT_FALSE(printer_.aborted);
  ASSERT_GT(printer_.PagesStarted(), 1);
  for (int ink : printer_.inkPerPage) EXPECT_GT(ink, 500);  // no blank page
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(mainEnabled, std::vector<bool>(printer_.PagesStarted(), false));
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(PrintingWindowOf(main_), nullptr);
}

enum class CancelBy { BUTTON, ESCAPE, ENTER, CLOSE };

class PrintJobCancel : public PrintJobTest, public ::testing::WithParamInterface<CancelBy> {};

TEST_P(PrintJobCancel, AbortsAtTheNextPageAndEnablesTheMainWindowAtOnce) {
  ProjectModel model = testing::LargeProject(ORNA, 4);
  bool enabledRightAfterCancel = false;
  printer_.onPage = [&](int page) {
    if (page != 0) return;
    QDialog* w = PrintingWindowOf(main_);
    // The user's action arrives as an event, handled while the job keeps the windows alive.
    QMetaObject::invokeMethod(
        w,
        [&, w] {
          switch (GetParam()) {
            case CancelBy::BUTTON:
              QTest::mouseClick(w->findChild<QPushButton*>("id_2"), Qt::LeftButton);
              break;
            case CancelBy::ESCAPE:
              QTest::keyClick(w, Qt::Key_Escape);
              break;
            case CancelBy::ENTER:
              QTest::keyClick(w, Qt::Key_Return);
              break;
            case CancelBy::CLOSE:
              w->close();
              break;
          }
          enabledRightAfterCancel = main_.isEnabled() && !w->isVisible();
        },
        Qt::QueuedConnection);
  };
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_), 0);
  EXPECT_TRUE(enabledRightAfterCancel);
  EXPECT_TRUE(printer_.aborted);
  EXPECT_FALSE(printer_.ended);
  EXPECT_EQ(printer_.PagesStarted(), 1);
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(PrintingWindowOf(main_), nullptr);
}

std::string CancelName(const ::testing::TestParamInfo<CancelBy>& info) {
  static const char* const kNames[] = {"Button", "Escape", "Enter", "Close"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AnyCommand, PrintJobCancel,
                         ::testing::Values(CancelBy::BUTTON, CancelBy::ESCAPE, CancelBy::ENTER, CancelBy::CLOSE),
                         CancelName);

TEST_F(PrintJobTest, WithoutPrinterNothingHappens) {
  ProjectModel model = testing::SmallProject(ORNA);
  EXPECT_EQ(RunPrintJob(&main_, model, nullptr), 1);
  EXPECT_TRUE(main_.isEnabled());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "id_620");
}

TEST_F(PrintJobTest, RefusedDocumentEndsTheJobAndGivesTheMainWindowBack) {
  ProjectModel model = testing::SmallProject(ORNA);
  model.fileName.clear();
  printer_.refuseStart = true;
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_), 0);
  EXPECT_TRUE(printer_.started);
  EXPECT_EQ(printer_.name, "");  // a project without a file gives an empty name
  EXPECT_EQ(printer_.PagesStarted(), 0);
  EXPECT_FALSE(printer_.ended);
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(PrintingWindowOf(main_), nullptr);
}

}  // namespace
}  // namespace orna
