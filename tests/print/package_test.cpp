#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "print/run_process.h"
#include "support/qt_app.h"

namespace orna {
namespace {

using testing::RunProcess;

QStringList FilesUnder(const QString& dir) {
  QStringList files;
  for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  return files;
}

// Builds the .deb from the build tree (without touching it) and unpacks it into a
// scratch root, where the programs, the desktop file and the icon must stand.
TEST(DebPackage, InstallsTheProgramsDesktopFileAndIcon) {
  testing::TestApp<QCoreApplication>();
  QString build = QString::fromStdString(testing::BuildDir());
  if (!QFileInfo::exists(build + "/CPackConfig.cmake")) GTEST_SKIP() << "packaging is not configured";
  for (const char* program : {"app/orna-editor", "cli/orna", "sim/orna-sim"})
    if (!QFileInfo(build + "/" + program).isExecutable()) GTEST_SKIP() << program << " is not built";

  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  testing::ProcessResult pack =
      RunProcess("cpack", {"--config", build + "/CPackConfig.cmake", "-G", "DEB", "-B", scratch.path()});
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  QStringList debs = QDir(scratch.path()).entryList({"*.deb"}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << pack.out;
  QString deb = scratch.filePath(debs.front());

  QString root = scratch.filePath("root");
  ASSERT_EQ(RunProcess("dpkg-deb", {"-x", deb, root}).status, 0);
  for (const char* program : {"orna-editor", "orna", "orna-sim"})
    EXPECT_TRUE(QFileInfo(root + "/usr/bin/" + program).isExecutable()) << program;

  QStringList desktop = QDir(root + "/usr/share/applications").entryList({"*.desktop"}, QDir::Files);
  ASSERT_EQ(desktop.size(), 1);
  QFile entry(root + "/usr/share/applications/" + desktop.front());
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(entry.readAll().contains("Exec=orna-editor"));
  QStringList icons = FilesUnder(root + "/usr/share/icons/hicolor") + FilesUnder(root + "/usr/share/pixmaps");
  EXPECT_FALSE(icons.isEmpty());

  std::string depends = RunProcess("dpkg-deb", {"-f", deb, "Depends"}).out;
  for (const char* package : {"libqt6widgets6", "libqt6printsupport6", "libqt6serialport6", "qt6-qpa-plugins"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

  // The installed command-line tool runs from its new place.
  testing::ProcessResult help = RunProcess(root + "/usr/bin/orna", {"report", "--help"});
  EXPECT_EQ(help.status, 0) << help.err;
}

}  // namespace
}  // namespace orna
