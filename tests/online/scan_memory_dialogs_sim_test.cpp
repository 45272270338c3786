// The Scan Slots window and the memory view's refreshing against orna-sim.
#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "model/image.h"
#include "online/memory_dialog.h"
#include "online/online_dialogs.h"
#include "online/scan_dialog.h"
#include "support/dialog_driver.h"
#include "support/sim_fixture.h"
#include "support/sim_projects.h"
#include "widgets/dialog_support.h"
#include "res/strings.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::SimDialogTest;
using testing::WithModal;

// The file dialog's step: the name it offers, accepted in `folder`.
std::function<void(QDialog*)> AcceptTheFileDialogIn(const QString& folder) {
  return [folder](QDialog* d) {
    auto* files = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(files, nullptr);
    files->setDirectory(folder);
    static_cast<QDialog*>(files)->accept();
  };
}

QStringList Row(QTreeWidget* list, int row) {
  QStringList cells;
  QTreeWidgetItem* item = list->topLevelItem(row);
  for (int c = 0; item && c < item->columnCount(); ++c) cells << item->text(c);
  return cells;
}

TEST_F(SimDialogTest, ScanListsTheRackAndReadsTheChosenSlotIntoTheProject) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("slot2.ent").toStdString();
  ProjectModel module = testing::FilledProject(VORNA, 2, 1);
  module.basicParams.ipAddress[2] = 7;
  ASSERT_TRUE(testing::SaveAs(module, file));
  Connect({"--load", "2:" + file});
  ASSERT_FALSE(HasFatalFailure());

  bool chosen = false;
  WithModal([&] { chosen = RunScanDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Scan Slots");
              auto* list = FindControl<QTreeWidget>(&dialog, scan_ctl::kList);
              auto* read = FindControl<QPushButton>(&dialog, scan_ctl::kRead);
              EXPECT_FALSE(read->isEnabled()) << "nothing scanned yet";
              FindControl<QSpinBox>(&dialog, scan_ctl::kLast)->setValue(3);
              ClickControl(dialog, scan_ctl::kScan);
              ASSERT_EQ(list->topLevelItemCount(), 4);
              EXPECT_EQ(Row(list, 2), (QStringList{"2", "VORNA", "10.0.7.42", "255.255.255.0", "17",
                                                   "Basic Mode(200 WORD)", "AUTO"}));
              EXPECT_EQ(Row(list, 0).mid(0, 2), (QStringList{"0", "(empty)"}));
              // An empty slot says why in the detail, never in a box of its own.
              list->setCurrentItem(list->topLevelItem(3));
              EXPECT_FALSE(read->isEnabled());
              const QString detail = FindControl<QLabel>(&dialog, scan_ctl::kDetail)->text();
              EXPECT_TRUE(detail.startsWith("SLOT 3 is empty: ")) << qPrintable(detail);
              EXPECT_TRUE(detail.contains("0x03")) << qPrintable(detail);
              list->setCurrentItem(list->topLevelItem(2));
              ASSERT_TRUE(read->isEnabled());
              ClickControl(dialog, scan_ctl::kRead);
              EXPECT_FALSE(dialog.isVisible());
            });
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();

  // The chosen slot is read as Read with "All" reads it: its question and its boxes.
  ProjectModel project;  // of the other kind: the module's kind comes with its blocks
  bool taken = ReadScannedSlot(nullptr, project, link, messages);
  EXPECT_TRUE(taken);
  EXPECT_EQ(messages.TextIds(), (std::vector<int>{str::kAskReadBasicParamsAndFrameData, str::kBasicParamsReceived, str::kFrameDataReceived})) << sim->Log();
  EXPECT_EQ(project.moduleKind, VORNA);
  EXPECT_EQ(BuildParaBlock(project), BuildParaBlock(module));
  EXPECT_EQ(BuildFrameBlock(project), BuildFrameBlock(module));
  EXPECT_FALSE(ReadScannedSlot(nullptr, project, link, messages)) << "the choice is used once";
}

// The selections the view marks, as "line:column:text".
QStringList Marks(QPlainTextEdit* box) {
  QStringList marks;
  for (const QTextEdit::ExtraSelection& s : box->extraSelections())
    marks << QStringLiteral("%1:%2:%3")
                 .arg(s.cursor.blockNumber())
                 .arg(s.cursor.selectionStart() - s.cursor.block().position())
                 .arg(s.cursor.selectedText());
  return marks;
}

// A reply whose check byte is wrong is shown, its lines marked, and the window says
// that they may not be the memory.
TEST_F(SimDialogTest, MemoryMarksTheLinesOfAReplyWithAWrongCheckByte) {
  Connect({"--fault", "3:badbcc"});  // 1 the connect, 2-9 the page's requests: the second one
  ASSERT_FALSE(HasFatalFailure());
  WithModal([&] { RunMemoryDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              testing::Type(dialog, memory_ctl::kAddress, "1000");
              ClickControl(dialog, memory_ctl::kRead);
              const QStringList lines =
                  FindControl<QPlainTextEdit>(&dialog, memory_ctl::kDump)->toPlainText().split('\n');
              ASSERT_EQ(lines.size(), 24);
              for (int i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].endsWith("  ! check byte wrong"), i >= 3 && i <= 5) << i << qPrintable(lines[i]);
              EXPECT_TRUE(lines[3].startsWith("1030  ")) << qPrintable(lines[3]);
              EXPECT_EQ(FindControl<QLabel>(&dialog, memory_ctl::kShown)->text(),
                        "SLOT 0, address 1000 - 117F\nA reply's check byte was wrong: the lines marked \"! check "
                        "byte wrong\" may not be what the memory holds.");
              QTest::keyClick(&dialog, Qt::Key_Escape);
            });
  EXPECT_TRUE(messages.shown.empty());
}

// A page that cannot be saved says why, as every box does: through the message port.
TEST_F(SimDialogTest, MemorySaveThatFailsSaysWhy) {
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  QTemporaryDir dir;
  // The name offered is a link into a folder that is not there.
  ASSERT_TRUE(QFile::link(dir.filePath("gone/page.txt"), dir.filePath("memory-slot0-1000.txt")));
  WithModal([&] { RunMemoryDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              testing::Type(dialog, memory_ctl::kAddress, "1000");
              ClickControl(dialog, memory_ctl::kRead);
              testing::OnModal chooser(AcceptTheFileDialogIn(dir.path()));
              ClickControl(dialog, memory_ctl::kSave);
              EXPECT_TRUE(chooser.ran());
              QTest::keyClick(&dialog, Qt::Key_Escape);
            });
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].captionId, str::kSaveMemoryPage);
  EXPECT_EQ(messages.shown[0].style, BoxStyle::WARNING_OK);
  const std::string text = messages.shown[0].text;
  EXPECT_EQ(text.rfind("Cannot write " + dir.filePath("memory-slot0-1000.txt").toStdString() + ": ", 0), 0u) << text;
  EXPECT_GT(text.size(), text.find(": ") + 2) << "the system's reason follows";
}

TEST_F(SimDialogTest, MemoryRefreshMarksTheChangedBytesAndCopiesThePage) {
  Connect({"--memory-counter", "0x1025"});  // the byte at 1025 counts the reads
  ASSERT_FALSE(HasFatalFailure());
  WithModal([&] { RunMemoryDialog(nullptr, link, messages); },
            [&](QDialog& dialog) {
              auto* box = FindControl<QPlainTextEdit>(&dialog, memory_ctl::kDump);
              auto* refresh = FindControl<QPushButton>(&dialog, memory_ctl::kRefresh);
              auto* every = FindControl<QCheckBox>(&dialog, memory_ctl::kAutoRefresh);
              EXPECT_FALSE(every->isChecked()) << "off by default";
              EXPECT_FALSE(refresh->isEnabled()) << "no page to refresh yet";
              testing::Type(dialog, memory_ctl::kAddress, "1000");
              ClickControl(dialog, memory_ctl::kRead);
              EXPECT_TRUE(Marks(box).isEmpty()) << "a first page has nothing to differ from";
              EXPECT_TRUE(box->toPlainText().startsWith("1000  10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F  "));
              // Nothing is cut off: the longest line fits the box without scrolling.
              EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);

              ClickControl(dialog, memory_ctl::kRefresh);
              EXPECT_EQ(Marks(box), (QStringList{"2:21:02", "2:61:."}));  // byte 5 of the line, hex and text
              ClickControl(dialog, memory_ctl::kPrevious);  // the page before has no earlier state: no marks
              EXPECT_TRUE(Marks(box).isEmpty());
              ClickControl(dialog, memory_ctl::kNext);
              EXPECT_TRUE(Marks(box).isEmpty()) << "another page came between";

              // The window and the copy name the page's slot and addresses.
              EXPECT_EQ(FindControl<QLabel>(&dialog, memory_ctl::kShown)->text(), "SLOT 0, address 1000 - 117F");
              QApplication::clipboard()->clear();
              ClickControl(dialog, memory_ctl::kCopy);
              const QStringList copied = QApplication::clipboard()->text().split('\n');
              ASSERT_EQ(copied.size(), 26);  // the title and 24 lines, each ending with a line end
              EXPECT_EQ(copied[0], "SLOT 0, address 1000 - 117F");
              EXPECT_EQ(copied[3], box->toPlainText().split('\n')[2]);

              // Saved, the page is the same text as copied; the name offered says what it holds.
              QTemporaryDir dir;
              const QString saved = dir.filePath("memory-slot0-1000.txt");
              testing::OnModal chooser(AcceptTheFileDialogIn(dir.path()));
              ClickControl(dialog, memory_ctl::kSave);
              EXPECT_TRUE(chooser.ran());
              QFile file(saved);
              ASSERT_TRUE(file.open(QIODevice::ReadOnly));
              EXPECT_EQ(QString::fromLatin1(file.readAll()), QApplication::clipboard()->text());

              FindControl<QSpinBox>(&dialog, memory_ctl::kSeconds)->setValue(1);
              every->setChecked(true);
              EXPECT_TRUE(QTest::qWaitFor([&] { return Marks(box).size() == 2; }, 5000)) << "refreshed on its own";
              every->setChecked(false);

              // Another slot chosen after the page: a refresh reads that slot, and says so.
              FindControl<QSpinBox>(&dialog, memory_ctl::kSlot)->setValue(4);
              ClickControl(dialog, memory_ctl::kRefresh);
              EXPECT_EQ(FindControl<QLabel>(&dialog, memory_ctl::kShown)->text(), "SLOT 4, address 1000 - 117F");
              EXPECT_TRUE(Marks(box).isEmpty()) << "another slot's memory is no earlier state";
              QTest::keyClick(&dialog, Qt::Key_Escape);
            });
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(testing::Contains(sim->Log(), "<02>z4047710")) << sim->Log();
}

}  // namespace
}  // namespace orna
