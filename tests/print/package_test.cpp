#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "print/run_process.h"
#include "support/qt_app.h"

namespace orna {
namespace {

using testing::ProcessResult;
using testing::RunProcess;

QString Build() { return QString::fromStdString(testing::BuildDir()); }

// The source folder, as the build's cache names it.
QString SourceDir() {
  QFile cache(Build() + "/CMakeCache.txt");
  if (!cache.open(QIODevice::ReadOnly)) return {};
  QRegularExpression entry("^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", QRegularExpression::MultilineOption);
  return entry.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed();
}

bool Have(const QString& tool) {
  ProcessResult r = RunProcess("sh", {"-c", "command -v " + tool});
  return r.status == 0;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& text, bool executable = false) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// A manual page as man shows it, without the bold and underline of a terminal.
std::string RenderedPage(const QString& page) {
  ProcessResult r = RunProcess("sh", {"-c", "MANWIDTH=100 man -l \"$1\" 2>&1 | col -b", "sh", page});
  return r.out;
}

// What bash offers with `completion` loaded for `orna` and the words typed so far
// (the last one is completed), in the folder `dir`.
QSet<QString> CompletionsOffered(const QString& completion, const QString& typed, const QString& dir) {
  QStringList words = typed.split(' ');  // a trailing blank leaves an empty last word
  ProcessResult bash = RunProcess("bash", QStringList{"-c",
                                                      "cd \"$1\" && source \"$2\" && shift 2; COMP_WORDS=(orna \"$@\");"
                                                      " COMP_CWORD=$#; _orna; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                                      "bash", dir, completion} +
                                              words);
  QSet<QString> offered;
  for (const QString& word : QString::fromStdString(bash.out).split('\n', Qt::SkipEmptyParts)) offered.insert(word);
  return offered;
}

// What zsh offers with `completion` for the words typed so far: the shell's own
// completion functions stand in as "compadd" (the words it is given) and
// "_files" ("FILES:" and its pattern), the matching being zsh's.
QSet<QString> ZshOffers(const QString& completion, const QString& typed) {
  QStringList words = typed.split(' ');
  ProcessResult zsh = RunProcess(
      "zsh", QStringList{"-f", "-c",
                         "compadd() { while (($#)); do [[ $1 == -- ]] && { shift; print -rl -- \"$@\"; return 0; };"
                         " shift; done; }\n"
                         "_files() { print -r -- \"FILES:$*\"; }\n"
                         "compset() { :; }\n"
                         "completion=$1; shift; words=(orna \"$@\"); CURRENT=${#words}; source $completion",
                         "zsh", completion} +
                 words);
  QSet<QString> offered;
  for (const QString& word : QString::fromStdString(zsh.out).split('\n', Qt::SkipEmptyParts)) offered.insert(word);
  return offered;
}

// What fish offers with `completion` for the command line typed so far, in `dir`.
QSet<QString> FishOffers(const QString& completion, const QString& typed, const QString& dir) {
  ProcessResult fish =
      RunProcess("fish", {"--no-config", "-c", "cd $argv[1]; and source $argv[2]; and complete -C\"orna $argv[3]\"",
                          dir, completion, typed});
  QSet<QString> offered;
  for (const QString& line : QString::fromStdString(fish.out).split('\n', Qt::SkipEmptyParts))
    offered.insert(line.section('\t', 0, 0));
  return offered;
}

// The two packages built from the build tree (without touching it), each
// unpacked into a scratch root of its own once for all the tests below.
class DebPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::TestApp<QCoreApplication>();
    if (!QFileInfo::exists(Build() + "/CPackConfig.cmake")) {
      skip_ = "packaging is not configured";
      return;
    }
    for (const char* program : {"app/orna-editor", "cli/orna", "sim/orna-sim"})
      if (!QFileInfo(Build() + "/" + program).isExecutable()) {
        skip_ = std::string(program) + " is not built";
        return;
      }
    scratch_ = std::make_unique<QTemporaryDir>();
    // The packages as the project makes them, whoever the build tree names as
    // their maintainer.
    ProcessResult pack =
        RunProcess("cpack", {"--config", Build() + "/CPackConfig.cmake", "-G", "DEB", "-B", scratch_->path(), "-D",
                             "CPACK_DEBIAN_PACKAGE_MAINTAINER=Orna Editor developers <orna-editor@example.org>"});
    pack_log_ = pack.out + pack.err;
    if (pack.status != 0) return;
    for (const char* package : {"orna", "orna-editor"}) {
      QStringList debs = QDir(scratch_->path()).entryList({QString(package) + "_*.deb"}, QDir::Files);
      if (debs.size() != 1) return;
      QString deb = scratch_->filePath(debs.front());
      QString root = scratch_->filePath(QString("root-") + package);
      if (RunProcess("dpkg-deb", {"-x", deb, root}).status != 0) return;
      debs_[package] = deb;
      roots_[package] = root;
    }
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_EQ(debs_.size(), 2u) << pack_log_;
  }

  // A path under /usr as the package installs it.
  static QString Installed(const char* package, const QString& path) { return roots_.at(package) + "/usr/" + path; }
  static std::string Field(const char* package, const char* field) {
    return RunProcess("dpkg-deb", {"-f", debs_.at(package), field}).out;
  }

  static inline std::unique_ptr<QTemporaryDir> scratch_;
  static inline std::string skip_, pack_log_;
  static inline std::map<std::string, QString> debs_, roots_;
};

TEST_F(DebPackage, EachPackageHoldsItsProgramsAndTheirFiles) {
  struct Case {
    const char* package;
    std::vector<const char*> programs;  // under bin/, with a manual page each
    std::vector<const char*> files;
    std::vector<const char*> absent;  // what the other package holds
  };
  const Case cases[] = {
      {"orna",
       {"orna", "orna-sim"},
       {"libexec/orna/orna-network.so", "share/bash-completion/completions/orna", "share/zsh/vendor-completions/_orna",
        "share/fish/vendor_completions.d/orna.fish", "share/orna/schema/scan.schema.json",
        "share/orna/schema/export.schema.json"},
       {"bin/orna-editor", "libexec/orna/orna-report", "share/applications/orna-editor.desktop"}},
      {"orna-editor",
       {"orna-editor"},
       {"libexec/orna/orna-report", "share/applications/orna-editor.desktop", "share/mime/packages/orna-editor.xml",
        "share/metainfo/org.orna_editor.OrnaEditor.metainfo.xml", "share/icons/hicolor/scalable/apps/orna-editor.svg"},
       {"bin/orna", "bin/orna-sim", "libexec/orna/orna-network.so", "share/bash-completion/completions/orna"}},
  };
  for (const Case& c : cases) {
    for (const char* program : c.programs) {
      EXPECT_TRUE(QFileInfo(Installed(c.package, QString("bin/") + program)).isExecutable()) << program;
      EXPECT_TRUE(QFileInfo::exists(Installed(c.package, QString("share/man/man1/%1.1.gz").arg(program)))) << program;
    }
    for (const char* file : c.files)
      EXPECT_TRUE(QFileInfo::exists(Installed(c.package, file))) << c.package << ": " << file;
    for (const char* file : c.absent)
      EXPECT_FALSE(QFileInfo::exists(Installed(c.package, file))) << c.package << ": " << file;
    // The documents of each package: its own copyright and changelog, the README and
    // the examples as links into the command line's package, which holds them once.
    for (const char* doc : {"copyright", "changelog.gz"})
      EXPECT_TRUE(QFileInfo(Installed(c.package, QString("share/doc/%1/%2").arg(c.package, doc))).isFile())
          << c.package << ": " << doc;
    const QString doc = Installed(c.package, QString("share/doc/%1/").arg(c.package));
    EXPECT_EQ(QFileInfo(doc + "examples").symLinkTarget(), QFileInfo(doc + "../../orna/examples").absoluteFilePath())
        << c.package;
    if (std::string(c.package) == "orna-editor") {
      EXPECT_EQ(QFile::symLinkTarget(doc + "README.md"), QFileInfo(doc + "../orna/README.md").absoluteFilePath());
    }
  }
  EXPECT_TRUE(QFileInfo(Installed("orna", "share/doc/orna/README.md")).isFile());
  for (const char* example : {"sample-orna.ent", "sample-vorna.ent"})
    EXPECT_FALSE(QFileInfo::exists(Installed("orna-editor", QString("share/orna/examples/") + example))) << example;
  QString examples = Installed("orna", "share/orna/examples/");
  EXPECT_NE(RunProcess(Installed("orna", "bin/orna"), {"info", examples + "sample-orna.ent"}).out.find("Kind: ORNA"),
            std::string::npos);
  EXPECT_NE(RunProcess(Installed("orna", "bin/orna"), {"info", examples + "sample-vorna.ent"}).out.find("Kind: VORNA"),
            std::string::npos);

  for (int size : {16, 32, 48, 64, 128, 256}) {
    QString icon = Installed("orna-editor", QString("share/icons/hicolor/%1x%1/apps/orna-editor.png").arg(size));
    QByteArray png = ReadAll(icon);
    ASSERT_GE(png.size(), 24) << icon.toStdString();
    // The PNG header's width and height (big-endian at 16 and 20) match the folder.
    auto be32 = [&](int at) {
      return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]);
    };
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << size;
    EXPECT_EQ(be32(16), size);
    EXPECT_EQ(be32(20), size);
  }
}

// The command line installs on a machine without the widget stack: neither its
// package nor its programs need Qt Widgets, Qt Gui or the print libraries.
TEST_F(DebPackage, TheCommandLinePackageNeedsNoGraphicalLibraries) {
  const std::string tool = Field("orna", "Depends");
  for (const char* package : {"libqt6serialport6", "libqt6network6"})
    EXPECT_NE(tool.find(package), std::string::npos) << package << " in " << tool;
  for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6printsupport6", "qt6-qpa-plugins", "orna-editor"})
    EXPECT_EQ(tool.find(package), std::string::npos) << package << " in " << tool;
  for (const char* program : {"bin/orna", "bin/orna-sim", "libexec/orna/orna-network.so"}) {
    ProcessResult ldd = RunProcess("ldd", {Installed("orna", program)});
    ASSERT_EQ(ldd.status, 0) << program << ": " << ldd.err;
    for (const char* library : {"libQt6Widgets", "libQt6Gui", "libQt6PrintSupport"})
      EXPECT_EQ(ldd.out.find(library), std::string::npos) << program << " links " << library;
  }
  // The completions work without bash-completion, which loads them on demand.
  EXPECT_NE(Field("orna", "Suggests").find("bash-completion"), std::string::npos) << Field("orna", "Suggests");
  const std::string editor = Field("orna-editor", "Depends");
  for (const char* package :
       {"orna (= ", "libqt6widgets6", "libqt6printsupport6", "libqt6serialport6", "qt6-qpa-plugins"})
    EXPECT_NE(editor.find(package), std::string::npos) << package << " in " << editor;
}

TEST_F(DebPackage, TheInstalledToolRunsAndCompletesInEveryShell) {
  // The installed command-line tool runs from its new place.
  ProcessResult help = RunProcess(Installed("orna", "bin/orna"), {"report", "--help"});
  EXPECT_EQ(help.status, 0) << help.err;

  // ... and finds its network plugin there: a port nobody listens on is refused by
  // the system, not left unopened for want of the plugin.
  // A loopback port held (so no one else takes it) without listening: connects are refused.
  int held = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const QString port = QString::number(ntohs(address.sin_port));
  ProcessResult network = RunProcess(Installed("orna", "bin/orna"),
                                     {"memory", "--port", "tcp://127.0.0.1:" + port, "--slot", "1", "--address", "0"});
  ::close(held);
  EXPECT_NE(network.err.find("the server refused the connection"), std::string::npos) << network.err;

  // The completions of the built tool: its commands, its options' values, the
  // command after `help`, frame files before other files.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(WriteFile(dir.filePath("plant.ent"), "KVTR"));
  ASSERT_TRUE(WriteFile(dir.filePath("notes.txt"), "-"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("lines"));
  const QSet<QString> ports{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
  struct Case {
    const char* typed;
    QSet<QString> bash;  // exactly what bash offers
    QSet<QString> zsh;   // what zsh is asked to offer, at least
    QSet<QString> fish;  // what fish offers, at least
  };
  const Case cases[] = {
      {"rep", {"report"}, {"report"}, {"report"}},
      {"write --what ", {"params", "frames", "all"}, {"params", "frames", "all"}, {"params", "frames", "all"}},
      {"write --cpu=", {"--cpu=single", "--cpu=a", "--cpu=b"}, {"single", "a", "b"}, {"--cpu=single", "--cpu=a"}},
      {"read --kind v", {"vorna"}, {"vorna", "orna"}, {"vorna"}},
      {"remote write --emergency ", {"latch", "user", "clear"}, {"latch", "user", "clear"}, {"latch", "user"}},
      {"remote write --media 10m", {"10m-half-aui", "10m-full"}, {"10m-half-aui", "fx-100m-full"}, {"10m-full"}},
      {"memory --port C", ports, ports, ports},
      {"help re", {"resave", "report", "read", "remote"}, {"write", "remote"}, {"resave", "remote"}},
      {"help wr", {"write"}, {"write"}, {"write"}},
      {"frame ", {"show", "match"}, {"show", "match"}, {"show", "match"}},
      {"write --slot ", {}, {}, {}},
      {"write ", {"plant.ent", "lines"}, {"FILES:-g *.ent"}, {"plant.ent"}},
      {"read -o ", {"plant.ent", "lines"}, {"FILES:-g *.ent"}, {"plant.ent"}},
      {"write no", {"notes.txt"}, {"FILES:-g *.ent"}, {}},
  };
  const QString bash = Installed("orna", "share/bash-completion/completions/orna");
  const QString zsh = Installed("orna", "share/zsh/vendor-completions/_orna");
  const QString fish = Installed("orna", "share/fish/vendor_completions.d/orna.fish");
  for (const Case& c : cases) {
    EXPECT_EQ(CompletionsOffered(bash, c.typed, dir.path()), c.bash) << "bash: " << c.typed;
    QSet<QString> z = ZshOffers(zsh, c.typed);
    EXPECT_TRUE(z.contains(c.zsh) && (!c.zsh.isEmpty() || z.isEmpty()))
        << "zsh: " << c.typed << ": " << QStringList(z.values()).join(' ').toStdString();
    QSet<QString> f = FishOffers(fish, c.typed, dir.path());
    EXPECT_TRUE(f.contains(c.fish)) << "fish: " << c.typed << ": " << QStringList(f.values()).join(' ').toStdString();
  }
  // Where bash breaks "--cpu=" into three words, the value follows the '=' alone.
  for (const char* typed : {"write --cpu =", "write --cpu = "})
    EXPECT_EQ(CompletionsOffered(bash, typed, dir.path()), (QSet<QString>{"single", "a", "b"})) << typed;
}

TEST_F(DebPackage, PassesLintianAndTheDesktopValidators) {
  for (const char* tool : {"lintian", "desktop-file-validate", "appstreamcli"})
    ASSERT_TRUE(Have(tool)) << tool << " is missing: scripts/deps installs it";

  ProcessResult lintian = RunProcess(
      "lintian", {"--pedantic", "--fail-on", "error,warning,pedantic", debs_.at("orna"), debs_.at("orna-editor")});
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  std::string tags = "\n" + lintian.out;
  for (const char* level : {"\nE: ", "\nW: ", "\nP: "}) EXPECT_EQ(tags.find(level), std::string::npos) << lintian.out;

  QString entry = Installed("orna-editor", "share/applications/orna-editor.desktop");
  ProcessResult desktop = RunProcess("desktop-file-validate", {entry});
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  EXPECT_TRUE(desktop.out.empty()) << desktop.out;  // hints too
  QByteArray text = ReadAll(entry);
  EXPECT_TRUE(text.contains("\nExec=orna-editor %f\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nMimeType=application/x-orna-project;\n")) << text.toStdString();

  // Each package's AppStream entry names the programs that package holds, and only those.
  struct Entry {
    const char* package;
    const char* file;
    std::vector<const char*> binaries, others;
  };
  const Entry entries[] = {
      {"orna-editor", "org.orna_editor.OrnaEditor.metainfo.xml", {"orna-editor"}, {"orna", "orna-sim"}},
      {"orna", "org.orna_editor.orna.metainfo.xml", {"orna", "orna-sim"}, {"orna-editor"}},
  };
  for (const Entry& e : entries) {
    const QString file = Installed(e.package, QString("share/metainfo/") + e.file);
    ProcessResult metainfo = RunProcess("appstreamcli", {"validate", "--no-net", file});
    EXPECT_EQ(metainfo.status, 0) << e.file << ": " << metainfo.out << metainfo.err;
    const QByteArray xml = ReadAll(file);
    for (const char* binary : e.binaries)
      EXPECT_TRUE(xml.contains(QByteArray("<binary>") + binary + "</binary>")) << e.file << ": " << binary;
    for (const char* binary : e.others)
      EXPECT_FALSE(xml.contains(QByteArray("<binary>") + binary + "</binary>")) << e.file << ": " << binary;
  }
}

TEST_F(DebPackage, ReleaseProgramsAreHardened) {
  if (!Have("hardening-check")) GTEST_SKIP() << "hardening-check (devscripts) is not installed";
  QFile cache(Build() + "/CMakeCache.txt");
  ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
  QByteArray settings = cache.readAll();
  if (!settings.contains("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo") &&
      !settings.contains("CMAKE_BUILD_TYPE:STRING=Release"))
    GTEST_SKIP() << "not a release build";
  // The features Debian's own builds have; hardening-check also reports newer
  // ones that the distribution's flags do not ask for.
  for (const char* program : {"bin/orna-editor", "bin/orna", "bin/orna-sim", "libexec/orna/orna-network.so"}) {
    const char* package = QString(program).endsWith("orna-editor") ? "orna-editor" : "orna";
    std::string report = RunProcess("hardening-check", {Installed(package, program)}).out;
    // A plugin is a shared object: position-independent without being an executable.
    const bool plugin = QString(program).endsWith(".so");
    for (const char* feature :
         {"Position Independent Executable: yes", "Stack protected: yes", "Fortify Source functions: yes",
          "Read-only relocations: yes", "Immediate binding: yes"})
      if (!plugin || !QString(feature).startsWith("Position")) {
        EXPECT_NE(report.find(feature), std::string::npos) << program << ": " << feature << "\n" << report;
      }
  }
}

// The shared MIME database built from the package and the system's own types:
// a frame file is ours by its first bytes, an XML entity file of the same
// extension stays XML.
TEST_F(DebPackage, FrameFilesOpenWithTheEditor) {
  for (const char* tool : {"update-mime-database", "gio"}) ASSERT_TRUE(Have(tool)) << tool;
  QString system_types = "/usr/share/mime/packages/freedesktop.org.xml";
  if (!QFileInfo::exists(system_types)) GTEST_SKIP() << "no shared MIME database on this system";

  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  QString packages = data.filePath("mime/packages");
  ASSERT_TRUE(QDir().mkpath(packages));
  ASSERT_TRUE(QFile::copy(system_types, packages + "/freedesktop.org.xml"));
  ASSERT_TRUE(
      QFile::copy(Installed("orna-editor", "share/mime/packages/orna-editor.xml"), packages + "/orna-editor.xml"));
  ProcessResult update = RunProcess("update-mime-database", {data.filePath("mime")});
  ASSERT_EQ(update.status, 0) << update.err;

  QByteArray frame_file = ReadAll(SourceDir() + "/docs/sample_project.ent");
  ASSERT_FALSE(frame_file.isEmpty());
  struct Case {
    const char* name;
    QByteArray content;
    const char* type;
  };
  const Case cases[] = {
      {"project.ent", frame_file, "application/x-orna-project"},
      {"renamed.bin", frame_file, "application/x-orna-project"},
      {"entities.ent", "<!ENTITY company \"Orna\">\n", "application/xml-external-parsed-entity"},
  };
  for (const Case& c : cases) {
    QString file = data.filePath(c.name);
    ASSERT_TRUE(WriteFile(file, c.content));
    ProcessResult info = RunProcess("env", {"XDG_DATA_HOME=" + data.path(), "XDG_DATA_DIRS=" + data.path(), "gio",
                                            "info", "-a", "standard::content-type", file});
    EXPECT_NE(info.out.find(std::string("content-type: ") + c.type + "\n"), std::string::npos)
        << c.name << ": " << info.out << info.err;
  }
}

// Each page comes from the program's own help (help2man's, not the short page
// that stands in when the help cannot be read) and the sections written beside
// it, and man shows it.
TEST_F(DebPackage, ManualPagesHoldTheProgramsHelpAndTheirSections) {
  struct Case {
    const char* package;
    const char* program;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {"orna",
       "orna",
       {"orna report", "--output", "tcp://HOST:PORT", "rfc2217://HOST:PORT", "Orna32.ini", "COMnDevice",
        "XDG_CONFIG_HOME", "130", "ser2net(8)", "jq", "orna verify"}},
      {"orna-editor", "orna-editor", {"--help", "Orna32.ini", "XDG_CONFIG_HOME", "DISPLAY"}},
      {"orna", "orna-sim", {"--link", "--fault", "orna(1)"}},
  };
  for (const Case& c : cases) {
    QString page = Installed(c.package, QString("share/man/man1/%1.1.gz").arg(c.program));
    ProcessResult source = RunProcess("gzip", {"-dc", page});
    EXPECT_NE(source.out.find("generated by help2man"), std::string::npos) << c.program;
    std::string shown = RenderedPage(page);
    std::vector<const char*> texts = {"NAME", "FILES", "ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"};
    texts.insert(texts.end(), c.shown.begin(), c.shown.end());
    for (const char* text : texts) EXPECT_NE(shown.find(text), std::string::npos) << c.program << ": " << text;
    ProcessResult warnings = RunProcess("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page});
    EXPECT_EQ(warnings.err, "") << c.program;
  }
}

// --- The script that makes the manual pages ------------------------------------

class HelpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApp<QCoreApplication>();
    scripts_ = SourceDir() + "/cmake";
    if (!QFileInfo::exists(scripts_ + "/write_manpage.cmake")) GTEST_SKIP() << "no source folder";
    ASSERT_TRUE(dir_.isValid());
  }

  QTemporaryDir dir_;
  QString scripts_;
};

// The page holds the help a program prints (on standard output, or on standard
// error when it prints nothing else) and none of its diagnostics; a program whose
// help fails still gets a page with its name line.
TEST_F(HelpFiles, ManualPageHoldsTheHelpOrStandsInForIt) {
  if (!Have("help2man") || !Have("man")) GTEST_SKIP() << "help2man or man is missing";
  struct Case {
    const char* label;
    QByteArray script;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  };
  const QByteArray help = "Usage: orna COMMAND\n\nOptions:\n  -V, --version  show the version\n";
  const Case cases[] = {
      {"help with a diagnostic beside it",
       "echo 'QStandardPaths: XDG_RUNTIME_DIR not set' >&2\ncat <<'EOF'\n" + help + "EOF\n",
       {"orna - inspect frame files", "--version", "1.5.0"},
       {"XDG_RUNTIME_DIR"}},
      {"help on standard error", "cat >&2 <<'EOF'\n" + help + "EOF\n", {"orna - inspect frame files", "--version"}, {}},
      {"failing help",
       "echo 'cannot open display' >&2\nexit 1\n",
       {"orna - inspect frame files", "orna --help", "1.5.0"},
       {"cannot open display"}},
  };
  QString program = dir_.filePath("orna");
  QString page = dir_.filePath("orna.1.gz");
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFile(program, "#!/bin/sh\n" + c.script, true));
    QFile::remove(page);
    ProcessResult r =
        RunProcess("cmake", {"-DPROGRAM=" + program, "-DNAME=orna", "-DSUMMARY=inspect frame files", "-DVERSION=1.5.0",
                             "-DOUTPUT=" + page, "-P", scripts_ + "/write_manpage.cmake"});
    ASSERT_EQ(r.status, 0) << c.label << ": " << r.out << r.err;
    ASSERT_TRUE(ReadAll(page).startsWith("\x1f\x8b")) << c.label;
    // groff's warnings, as lintian asks for them.
    ProcessResult warnings = RunProcess("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page});
    EXPECT_EQ(warnings.err, "") << c.label;
    std::string shown = RenderedPage(page);
    for (const char* text : c.shown) EXPECT_NE(shown.find(text), std::string::npos) << c.label << ": " << shown;
    for (const char* text : c.hidden) EXPECT_EQ(shown.find(text), std::string::npos) << c.label << ": " << shown;
  }
}

}  // namespace
}  // namespace orna
