#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <vector>

#include "common/c_format.h"
#include "common/text_field.h"
#include "edit/frame_text.h"
#include "model/image.h"
#include "print/report.h"
#include "print/report_pages.h"
#include "print/report_pdf.h"
#include "print/run_process.h"
#include "support/project_builders.h"
#include "support/qt_app.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::kSamplePassword;
using testing::PdfText;
using testing::RunProcess;

// Blanks and line breaks removed: pdftotext places them where the layout broke lines.
std::string Squeezed(const std::string& text) {
  std::string s;
  // Form feeds count as white space and go too, so page breaks have to be looked for in the
  // unsqueezed text. The cast is needed because isspace is undefined for negative values, which
  // the bytes of UTF-8 letters can give as plain char.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) s += c;
  return s;
}

// Every text of the document, as it must be found on the paper.
std::vector<std::string> DocumentTexts(const ReportDocument& doc) {
  std::vector<std::string> texts;
  for (const ReportBlock& b : doc.blocks) {
    if (b.kind != ReportBlockKind::TABLE) texts.push_back(b.text);
    for (const auto& h : b.table.header) texts.push_back(h);
    for (const auto& row : b.table.rows) texts.insert(texts.end(), row.begin(), row.end());
  }
  return texts;
}

// What a PDF of the project must show: every text of its report, the frame
// lines in order, a header with the file name and the page number on each page,
// and never the e-mail password.
void ExpectReportOf(const ProjectModel& model, const std::string& pdfText, const std::string& shownName) {
  ASSERT_FALSE(pdfText.empty());
  std::string paper = Squeezed(pdfText);
  ReportDocument doc = BuildReport(model);
  for (const std::string& text : DocumentTexts(doc)) {
    // The expected text goes through ReportText as well, since it replaces control characters: the
    // raw bytes would not be found on the paper.
    std::string want = Squeezed(ReportText(text).toUtf8().toStdString());
    EXPECT_NE(paper.find(want), std::string::npos) << "missing: " << text;
  }
  // Each search starts at the previous hit, so a frame line that stands only before it is reported
  // as out of order.
  size_t at = 0;
  for (const FrameGroup& g : model.groups)
    for (int slot = 0; slot < kFrameSlots; ++slot) {
      if (!g.frames[slot]) continue;
      size_t next = paper.find(Squeezed(FormatFrameListLine(slot, *g.frames[slot])), at);
      ASSERT_NE(next, std::string::npos) << "frame line out of order: " << GetText(g.frames[slot]->name);
      at = next;
    }
  // pdftotext ends each page with a form feed.
  std::vector<std::string> pages;
  // Cuts at each form feed: "A\fB\f" gives the pages A and B, and the empty rest after the last
  // one is not added.
  for (size_t from = 0, ff; (ff = pdfText.find('\f', from)) != std::string::npos; from = ff + 1)
    pages.push_back(Squeezed(pdfText.substr(from, ff - from)));
  // Callers have to pass a project whose report fills at least two pages.
  ASSERT_GT(pages.size(), 1u);
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find(Squeezed(shownName)), std::string::npos) << "page " << p + 1;
    std::string number = FormatC("Page %u of %u", {unsigned(p + 1), unsigned(pages.size())});
    EXPECT_NE(pages[p].find(Squeezed(number)), std::string::npos) << number;
  }
  // paper holds no blanks, so a password broken across two lines would still be found.
  // kSamplePassword must therefore contain no blanks itself.
  EXPECT_EQ(paper.find(kSamplePassword), std::string::npos);
}

class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApp<QApplication>();
    if (!testing::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(dir_.isValid());
  }
  QString Path(const char* name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(ReportPdfTest, SeveralGroupsOverSeveralPagesHoldEveryFrameAndNoPassword) {
  ProjectModel model = testing::LargeProject(VORNA, 5);
  std::string error;
  ASSERT_EQ(WriteReportPdf(model, Path("report.pdf").toStdString(), error), 0) << error;
  ExpectReportOf(model, PdfText(Path("report.pdf")), "plant.ent");
}

TEST_F(ReportPdfTest, UnwritableTargetIsReportedAndLeavesNoFile) {
  std::string error;
  std::string target = Path("missing-folder/report.pdf").toStdString();
  EXPECT_EQ(WriteReportPdf(testing::SmallProject(ORNA), target, error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

// `orna report` as the user runs it.
class ReportCommandTest : public ReportPdfTest {
 protected:
  void SetUp() override {
    ReportPdfTest::SetUp();
    if (IsSkipped()) return;
    orna_ = QString::fromStdString(testing::BuildDir() + "/cli/orna");
    // A broken or missing `orna report` is a failure of these tests, never a reason to skip them.
    ASSERT_TRUE(QFileInfo(orna_).isExecutable()) << "the orna program is not built: " << orna_.toStdString();
    ASSERT_EQ(Report({"--help"}).status, 0) << "orna report --help fails";
  }
  // Saves the project as a frame file: the two image blocks back to back.
  QString SaveEnt(ProjectModel& model, const char* name) {
    orna::testing::ScriptedMessages messages;
    const std::optional<ModuleImage> image = BuildImages(model, ImageTarget::FILE, messages, nullptr);
    EXPECT_TRUE(image);
    const std::vector<uint8_t> file = image ? image->FileBytes() : std::vector<uint8_t>();
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    return Path(name);
  }
  testing::ProcessResult Report(const QStringList& args) { return RunProcess(orna_, QStringList{"report"} + args); }
  QString orna_;
};

TEST_F(ReportCommandTest, WritesTheReportOfAFrameFile) {
  ProjectModel model = testing::LargeProject(VORNA, 4);
  QString ent = SaveEnt(model, "line.ent");
  testing::ProcessResult r = Report({ent, "-o", Path("line.pdf")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The command knows the project by the file it read, so the expected report must be built with
  // that name too.
  model.fileName = "line.ent";
  ExpectReportOf(model, PdfText(Path("line.pdf")), "line.ent");
}

struct UsageCase {
  QStringList args;
  int status;
  const char* stream;  // where the text goes: "out" or "err"
};

TEST_F(ReportCommandTest, UsageErrorsAndHelp) {
  const UsageCase cases[] = {
      {{}, 2, "err"},
      {{"a.ent"}, 2, "err"},
      {{"a.ent", "-o"}, 2, "err"},
      {{"a.ent", "b.ent", "-o", "c.pdf"}, 2, "err"},
      {{"a.ent", "--colour", "-o", "c.pdf"}, 2, "err"},
      {{"--help"}, 0, "out"},
      {{"a.ent", "-h"}, 0, "out"},
  };
  for (const UsageCase& c : cases) {
    testing::ProcessResult r = Report(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
    const std::string& text = std::string(c.stream) == "out" ? r.out : r.err;
    // The help on standard output; a usage error is one line that points at it.
    const char* shows = c.status == 0 ? "Usage: orna report FILE.ent -o REPORT.pdf" : "(see 'orna report --help')\n";
    EXPECT_NE(text.find(shows), std::string::npos) << c.args.join(' ').toStdString() << text;
  }
}

TEST_F(ReportCommandTest, UnreadableFileFailsWithItsMessageAndWritesNothing) {
  QFile bad(Path("bad.ent"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a frame file");
  // Closing writes the buffered bytes out before the other process opens the file.
  bad.close();
  for (const char* input : {"missing.ent", "bad.ent"}) {
    testing::ProcessResult r = Report({Path(input), "-o", Path("out.pdf")});
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_FALSE(r.err.empty()) << input;
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf"))) << input;
  }
}

TEST_F(ReportCommandTest, RefusesToWriteOverTheFrameFile) {
  ProjectModel model = testing::SmallProject(ORNA);
  QString ent = SaveEnt(model, "keep.ent");
  QFile before(ent);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  QByteArray bytes = before.readAll();
  before.close();
  // QDir::filePath keeps the "./", so the two paths differ as text yet name one file; comparing
  // the strings would not catch it.
  testing::ProcessResult r = Report({ent, "-o", QDir(dir_.path()).filePath("./keep.ent")});
  EXPECT_EQ(r.status, 2);
  QFile after(ent);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}

// Run from cron or sudo, without XDG_RUNTIME_DIR, or with a display that has
// gone: the report is written, with no notice from Qt and no runtime folder left
// behind in the temporary folder.
TEST_F(ReportCommandTest, NeedsNoDisplayAndLeavesNoTrace) {
  ProjectModel model = testing::SmallProject(ORNA);
  QString ent = SaveEnt(model, "cron.ent");
  struct Case {
    const char* label;
    const char* display;  // DISPLAY, or nullptr for none
  };
  const Case cases[] = {{"no display", nullptr}, {"a display nobody serves", ":9876"}};
  for (const Case& c : cases) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The child inherits the environment of the test program, so these variables are removed with
    // -u first. env wants its options before the NAME=value settings, and the command last.
    std::vector<QString> env = {"-u", "XDG_RUNTIME_DIR", "-u", "DISPLAY",
                                "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    if (c.display) env.push_back(QString("DISPLAY=") + c.display);
    // Without XDG_RUNTIME_DIR, Qt can fall back to a runtime folder in the temporary folder. A
    // fresh TMPDIR for each case makes such a leftover visible to the last check.
    env.push_back("TMPDIR=" + tmp.path());
    // Otherwise the PDF of the first case would satisfy the check in the second.
    QFile::remove(Path("cron.pdf"));
    QStringList args(env.begin(), env.end());
    args << orna_ << "report" << ent << "-o" << Path("cron.pdf");
    testing::ProcessResult run = RunProcess("env", args);
    EXPECT_EQ(run.status, 0) << c.label << " (128 and more: ended by a signal)";
    EXPECT_EQ(run.err, "") << c.label;
    EXPECT_TRUE(QFileInfo::exists(Path("cron.pdf"))) << c.label;
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
        << c.label;
  }
}

}  // namespace
}  // namespace orna
