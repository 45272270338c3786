/*
 * Drives the trial dialog through its widgets, as a user would, and reads the outcome from the
 * telegram view, the results table and the status label. Opened on a send frame, the dialog shows
 * the built telegram at once and rebuilds it when the fill changes. Telegrams to match come either
 * from typed lines, after a click on "Try", or from a capture file. A capture's results arrive
 * after the click has returned, so those checks wait while the event loop runs.
 */
#include "trial/trial_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>

#include "edit/frame_strip_view.h"
#include "support/qt_app.h"
#include "support/scratch_folder.h"
#include "trial/capture_bytes.h"
#include "trial/frame_trial.h"
#include "trial/trial_fixture.h"

namespace orna {
namespace {

// Compares without the & that marks a shortcut key. text() returns a copy, so the button keeps its
// own. Gives nullptr if no button has the text.
QPushButton* Button(QWidget& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

// A cell without an item reads as an empty string, so a row can be compared whole.
QStringList Row(QTableWidget* table, int row) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(row, c) ? table->item(row, c)->text() : "");
  return cells;
}

TEST(TrialDialog, SendFrameMarksEachSegmentInTheStripsColour) {
  // Qt needs the application object before the first widget is made.
  testing::TestApp<QApplication>();
  TrialDialog dialog(testing::TrialGroup(), 3);
  // 02 53 | 00 00 00 | 00 00 | 00 00 | 0D 0A, each run of hex on its kind's fill.
  const QString hex = dialog.TelegramView()->document()->firstBlock().text();
  EXPECT_EQ(hex, "02 53  00 00 00  00 00  00 00  0D 0A");
  // Columns where the runs start. "02 53" fills columns 0 to 4 and two spaces follow, so the first
  // ARRAY starts at 7; its eight characters and two more spaces put the next at 17.
  const std::pair<int, uint16_t> marks[] = {{0, CONST}, {7, ARRAY}, {17, ARRAY}, {24, SKIP}, {31, CONST}};
  for (auto [column, kind] : marks) {
    // The gap before each run is unmarked.
    if (column) {
      QTextCursor gap(dialog.TelegramView()->document());
      // charFormat() describes the character before the cursor, which here is the last space of
      // the gap.
      gap.setPosition(column);
      EXPECT_EQ(gap.charFormat().background().style(), Qt::NoBrush) << column;
    }
    QTextCursor cursor(dialog.TelegramView()->document());
    cursor.setPosition(column + 1);  // the format of the character before the cursor
    EXPECT_EQ(cursor.charFormat().background().color(), StripFill(kind)) << column;
  }
  // A fill typed builds the telegram again.
  auto* fill = dialog.findChildren<QLineEdit*>().front();
  fill->setText("FF");
  EXPECT_EQ(dialog.TelegramView()->document()->firstBlock().text(), "02 53  00 00 00  00 00  FF FF  0D 0A");
  // One digit is not a whole byte, so the status has to name the fill.
  fill->setText("F");
  EXPECT_TRUE(dialog.Status()->text().contains("fill"));
}

TEST(TrialDialog, TypedTelegramsGiveFrameWritesAndResponse) {
  testing::TestApp<QApplication>();
  TrialDialog dialog(testing::TrialGroup(), 0);
  // Pairs may be written with or without spaces, and blank lines are passed over: three telegrams
  // give three rows.
  dialog.HexInput()->setPlainText("02 57 11 22 33 44 99 03\n\n0252ABCD\n0999\n");
  QTest::mouseClick(Button(dialog, "Try"), Qt::LeftButton);
  QTableWidget* results = dialog.Results();
  ASSERT_EQ(results->rowCount(), 3);
  EXPECT_EQ(Row(results, 0),
            (QStringList{"02 57 11 22 33 44 99 03", "CMD", "%MB100 <- 11 22 33 44", "ACK: 06 11 22 00 03"}));
  EXPECT_EQ(Row(results, 1), (QStringList{"02 52 AB CD", "READ", "%MB200 <- AB CD", ""}));
  EXPECT_EQ(Row(results, 2), (QStringList{"09 99", "no frame", "", ""}));
  // The status counts the telegrams without a frame: only 09 99 of the three.
  EXPECT_TRUE(dialog.Status()->text().contains("1 of 3"));

  // The second byte lacks a digit. The status points to the line, counted from 1.
  dialog.HexInput()->setPlainText("02 5");
  QTest::mouseClick(Button(dialog, "Try"), Qt::LeftButton);
  EXPECT_TRUE(dialog.Status()->text().contains("Line 1"));
}

TEST(TrialDialog, CaptureIsReadOffTheWindowsThread) {
  testing::TestApp<QApplication>();
  testing::ScratchFolder folder;
  const std::string path = folder / "two.pcap";
  const std::vector<uint8_t> bytes = *ParseHexText(testing::PcapHex());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  QString chosen = QString::fromStdString(path);
  // The last argument stands in for the file chooser. It captures `chosen` by reference, so
  // assigning a new path below changes what the next click opens.
  TrialDialog dialog(testing::TrialGroup(), 1, nullptr, [&](QWidget*) { return chosen; });
  QTest::mouseClick(Button(dialog, "Open Capture..."), Qt::LeftButton);
  // Lets events run until the rows arrive; a plain comparison right after the click could come too
  // early.
  QTRY_COMPARE(dialog.Results()->rowCount(), 2);
  EXPECT_EQ(dialog.Results()->item(0, 1)->text(), "CMD");
  EXPECT_EQ(dialog.Results()->item(1, 1)->text(), "READ");
  // The header gives the packet's number in the capture, not the row: the second telegram is the
  // third packet.
  EXPECT_EQ(dialog.Results()->verticalHeaderItem(1)->text(), "packet 3");

  // A file that cannot be opened is reported later too, under its name without the folder.
  chosen = QString::fromStdString(folder / "missing.pcap");
  QTest::mouseClick(Button(dialog, "Open Capture..."), Qt::LeftButton);
  QTRY_VERIFY(dialog.Status()->text().startsWith("missing.pcap: "));
}

}  // namespace
}  // namespace orna
