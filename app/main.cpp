// orna-editor: the desktop editor, optionally opening a frame file at start.
// Options exist for tests and documentation only: another settings file, and
// rendering a project to a PNG.
#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QSessionManager>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/crash_report.h"
#include "app/editor_arguments.h"
#include "app/editor_session.h"
#include "app/quit_signals.h"
#include "app/screenshot.h"
#include "common/program_arguments.h"
#include "common/utf8_path.h"
#include "console/message_output.h"
#include "orna_version.h"
#include "settings/editor_settings.h"

namespace {

// Without a window system Qt would print its plugin list and abort with a core
// dump: one line and exit status 1 instead.
[[noreturn]] void NoDisplay(const char* why) {
  std::fprintf(stderr, "orna-editor: %s (QT_QPA_PLATFORM=offscreen draws without one)\n", why);
  std::fflush(stderr);
  std::_Exit(1);
}

[[maybe_unused]] bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

// While the window system starts, its warnings stay quiet; a failure to start
// is the one line above.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) NoDisplay("cannot open the display");
  if (context.category && QByteArray(context.category).startsWith("qt.qpa")) return;
  std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Read before Qt starts: --help and --version need no display, and Qt must not
// take a file name for one of its own options. The exit status when the editor
// ends here, nothing when it goes on.
std::optional<int> HandleArguments(int argc, char** argv, orna::EditorArguments& args) {
  const std::vector<std::string> words = orna::ProgramArguments(argc, argv);
  std::vector<const char*> wordArgv{argv[0]};
  for (const std::string& w : words) wordArgv.push_back(w.c_str());
  args = orna::ParseEditorArguments(int(wordArgv.size()), wordArgv.data());
  switch (args.action) {
    case orna::EditorArguments::Action::HELP:
      std::fputs(orna::EditorHelpText().c_str(), stdout);
      return 0;
    case orna::EditorArguments::Action::VERSION:
      std::fputs(orna::EditorVersionText(orna::build::kVersionText).c_str(), stdout);
      return 0;
    case orna::EditorArguments::Action::FAILED:
      std::fprintf(stderr, "orna-editor: %s\nTry 'orna-editor --help' for more information.\n", args.error.c_str());
      return 2;
    case orna::EditorArguments::Action::SCREENSHOT:
      // A screenshot needs no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      break;
    case orna::EditorArguments::Action::RUN:
#ifndef _WIN32
      // Windows' window system is always there.
      if (Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") &&
          std::find(args.qtArguments.begin(), args.qtArguments.end(), "-platform") == args.qtArguments.end())
        NoDisplay("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
      break;
  }
  return std::nullopt;
}

// Qt sees its own options only: never a file name it could take for one. The
// application keeps the count and the words for its life.
struct QtCommandLine {
  std::vector<std::string> words;
  std::vector<char*> argv;
  int argc = 0;
};

void FillQtCommandLine(const char* program, const orna::EditorArguments& args, QtCommandLine& qt) {
  qt.words = {program};
  qt.words.insert(qt.words.end(), args.qtArguments.begin(), args.qtArguments.end());
  for (std::string& w : qt.words) qt.argv.push_back(w.data());
  qt.argv.push_back(nullptr);
  qt.argc = int(qt.words.size());
}

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("orna-editor"));
  QApplication::setApplicationVersion(QString::fromLatin1(orna::build::kVersionText));
  QApplication::setDesktopFileName(QStringLiteral("orna-editor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orna-editor.png")));
}

// The path is remembered (recent files, the next start): it must not depend on
// the folder the editor was started from.
std::string AbsoluteFile(const std::string& file) {
  if (file.empty()) return file;
  std::error_code error;
  const std::string absolute = orna::Utf8FromPath(
      std::filesystem::absolute(orna::PathFromUtf8(file), error).lexically_normal().make_preferred());
  return absolute.empty() ? file : absolute;
}

// The desktop's session ends: nobody is there to answer a question.
void QuitWhenTheDesktopSessionEnds([[maybe_unused]] QApplication& app,
                                   [[maybe_unused]] orna::EditorSession& session) {
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(&app, &QGuiApplication::commitDataRequest, [&session](QSessionManager&) {
    session.Window().QuitUnattended();
    // Windows ends the process once its end of session is answered: the operation
    // is cancelled and the window closed (the settings written) before that.
    const QDeadlineTimer deadline(5000);
    while (session.Window().isVisible() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  });
#endif
}

// The session from its start to the window's close; a settings file that could
// not be written is told on the way out.
int RunSession(QApplication& app, const orna::EditorArguments& args) {
  orna::SessionOptions options;
  options.settingsPath = args.settingsPath.empty() ? orna::DefaultSettingsPath() : args.settingsPath;
  options.recoveryFolder = orna::DefaultRecoveryFolder();
  options.markerFolder = orna::DefaultMarkerFolder();
  const std::string settingsPath = options.settingsPath;
  orna::EditorSession session(std::move(options));
  const std::string file = AbsoluteFile(args.file);
  bool started = false;
  orna::QuitRequests quitRequests([&session, &started] {
    // Ended while a question of the start waits (the kept changes, a file open in
    // another editor, the module type): nothing is decided yet and nothing is to be
    // written, and answering any of them for the user could lose something (No to
    // the kept changes removes them). The editor ends as it stands.
    if (!started) std::_Exit(0);
    session.Window().QuitUnattended();
  });
  if (session.Start(file) != 0) return 0;  // the type dialog was cancelled
  started = true;
  orna::CrashIfATestAsks();
  QuitWhenTheDesktopSessionEnds(app, session);
  int result = app.exec();
  if (!session.Logic().SettingsWritten()) {
    const std::string& reason = session.Logic().SettingsWriteReason();
    std::fprintf(stderr, "orna-editor: could not write the settings file %s%s%s\n", settingsPath.c_str(),
                 reason.empty() ? "" : ": ", reason.c_str());
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  orna::InstallCrashReport();
  orna::AttachToParentConsole();
  orna::SendQtMessagesToStandardError();
  orna::EditorArguments args;
  if (auto status = HandleArguments(argc, argv, args)) return *status;

  QtCommandLine qt;
  FillQtCommandLine(argv[0], args, qt);
  QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
  QApplication app(qt.argc, qt.argv.data());
  qInstallMessageHandler(previous);
  NameApplication();

  if (args.action == orna::EditorArguments::Action::SCREENSHOT)
    return orna::SaveScreenshot(args.file, args.screenshotPath);
  return RunSession(app, args);
}
