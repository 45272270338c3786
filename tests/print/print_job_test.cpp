#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>

#include "print/printer_port.h"
#include "print/printing.h"
#include "print/printing_window.h"
#include "support/project_builders.h"
#include "support/qt_app.h"
#include "support/scripted_messages.h"
#include "widgets/dialog_support.h"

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
    // Name and call are recorded before the refusal, so a test can still see what a refused job
    // asked for. A refusal starts no page, which leaves the painter inactive.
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
    // After a refused start the painter is not active, and ending it would make Qt print a
    // warning. The page in progress is dropped: its ink never reaches inkPerPage.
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
  // Declared before painter_ so that it is destroyed after it: a paint device must outlive a
  // painter that is still active on it.
  QImage page_;
  QPainter painter_;
  int pages_ = 0;
};

QDialog* PrintingWindowOf(QWidget& main) { return FindControl<QDialog>(&main, printing_ctl::kWindow); }

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override { main_.show(); }
  // Members are created in the order of their declaration, so this one has to stay above main_: a
  // QWidget made without a QApplication ends the program.
  QApplication& app_ = testing::TestApp<QApplication>();  // before any widget
  // A job on a printer never asks for a PDF file.
  PdfPathChooser NoPdfWanted() {
    return [](QWidget*, const QString&) {
      ADD_FAILURE() << "asked for a PDF file";
      return QString();
    };
  }
  QWidget main_;
  FakePrinter printer_;
  testing::ScriptedMessages messages_;
};

TEST_F(PrintJobTest, PrintsEveryPageOfTheReportNamedAfterTheFile) {
  ProjectModel model = testing::LargeProject(VORNA, 4);
  std::vector<bool> mainEnabled;
  bool windowShown = false;
  printer_.onPage = [&](int) {
    mainEnabled.push_back(main_.isEnabled());
    QDialog* w = PrintingWindowOf(main_);
    ASSERT_NE(w, nullptr);
    windowShown = w->isVisible() && w->isEnabled() && w->windowTitle() == "Printing";
    QLabel* label = w->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Printing...");
    EXPECT_EQ(FindControl<QPushButton>(w, kCancelButtonId)->text(), "Cancel");
  };
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_, messages_, NoPdfWanted()), 0);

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

// CancelName uses these values as indexes into kNames, so adding or moving a value needs the same
// change there.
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
              QTest::mouseClick(FindControl<QPushButton>(w, kCancelButtonId), Qt::LeftButton);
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
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_, messages_, NoPdfWanted()), 0);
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

// Without a printer the job says so and offers the report as a PDF file.
struct NoPrinterCase {
  const char* name;
  int answer;         // to the question
  const char* chose;  // the path chosen, below the scratch folder; nullptr: Cancel
  bool written;
  std::vector<BoxStyle> boxes;
};

class NoPrinter : public PrintJobTest, public ::testing::WithParamInterface<NoPrinterCase> {};

TEST_P(NoPrinter, SaysSoAndOffersAPdf) {
  const NoPrinterCase& c = GetParam();
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  ProjectModel model = testing::SmallProject(ORNA);
  model.filePath = "/srv/plants/plant.ent";
  messages_.answers = {c.answer};
  // Collects each name the chooser is offered, so an unwanted call or a second one makes the list
  // longer than expected.
  QStringList suggested;
  auto choose = [&](QWidget* owner, const QString& name) {
    EXPECT_EQ(owner, &main_);
    suggested << name;
    return c.chose ? scratch.filePath(c.chose) : QString();
  };

  EXPECT_EQ(RunPrintJob(&main_, model, nullptr, messages_, choose), 1);

  std::vector<BoxStyle> styles;
  for (const MessageBoxRequest& box : messages_.shown) {
    styles.push_back(box.style);
    EXPECT_EQ(box.caption, "Orna Editor");
    EXPECT_EQ(box.owner, &main_);
  }
  EXPECT_EQ(styles, c.boxes);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown[0].text, "No printer is set up on this system. Save the report as a PDF file instead?");
  if (c.boxes.size() > 1) {
    // rfind with position 0 can match only at the very start, which makes this a prefix test; the
    // reason that follows is left open.
    EXPECT_EQ(messages_.shown[1].text.rfind("The report could not be saved as a PDF file: ", 0), 0u)
        << messages_.shown[1].text;
  }
  EXPECT_EQ(suggested, c.answer == BUTTON_YES ? QStringList{"/srv/plants/plant.pdf"} : QStringList{})
      << "the project's name, beside the project";

  QFile pdf(c.chose ? scratch.filePath(c.chose) : QString());
  EXPECT_EQ(pdf.exists(), c.written);
  if (c.written) {
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
  }
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(PrintingWindowOf(main_), nullptr);
}

// FolderMissing chooses a path in a folder that is not created, so saving fails and a second box,
// the error, follows the question.
INSTANTIATE_TEST_SUITE_P(
    Answers, NoPrinter,
    ::testing::Values(
        NoPrinterCase{"No", BUTTON_NO, nullptr, false, {BoxStyle::QUESTION_YES_NO}},
        NoPrinterCase{"CancelledSave", BUTTON_YES, nullptr, false, {BoxStyle::QUESTION_YES_NO}},
        NoPrinterCase{"Saved", BUTTON_YES, "plant.pdf", true, {BoxStyle::QUESTION_YES_NO}},
        NoPrinterCase{
            "FolderMissing", BUTTON_YES, "missing/plant.pdf", false, {BoxStyle::QUESTION_YES_NO, BoxStyle::ERROR_OK}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintJobTest, RefusedDocumentEndsTheJobAndGivesTheMainWindowBack) {
  ProjectModel model = testing::SmallProject(ORNA);
  model.fileName.clear();
  printer_.refuseStart = true;
  EXPECT_EQ(RunPrintJob(&main_, model, &printer_, messages_, NoPdfWanted()), 0);
  EXPECT_TRUE(printer_.started);
  EXPECT_EQ(printer_.name, "");  // a project without a file gives an empty name
  EXPECT_EQ(printer_.PagesStarted(), 0);
  EXPECT_FALSE(printer_.ended);
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(PrintingWindowOf(main_), nullptr);
}

}  // namespace
}  // namespace orna
