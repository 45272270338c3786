// orna-editor: the desktop editor, optionally opening a frame file at start.
// Options exist for tests and documentation only: another settings file, and
// rendering a project to a PNG.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/editor_arguments.h"
#include "app/editor_session.h"
#include "app/screenshot.h"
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

bool Unset(const char* name) {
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

}  // namespace

int main(int argc, char** argv) {
  // Read before Qt starts: --help and --version need no display, and Qt must not
  // take a file name for one of its own options.
  const orna::EditorArguments args = orna::ParseEditorArguments(argc, argv);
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
      if (Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY"))
        NoDisplay("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
      break;
  }

  int qtArgc = 1;
  QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
  QApplication app(qtArgc, argv);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName(QStringLiteral("orna-editor"));
  QApplication::setApplicationVersion(QString::fromLatin1(orna::build::kVersionText));
  QApplication::setDesktopFileName(QStringLiteral("orna-editor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orna-editor.png")));

  if (args.action == orna::EditorArguments::Action::SCREENSHOT)
    return orna::SaveScreenshot(args.file, args.screenshotPath);

  orna::SessionOptions options;
  options.settingsPath = args.settingsPath.empty() ? orna::DefaultSettingsPath() : args.settingsPath;
  const std::string settingsPath = options.settingsPath;
  orna::EditorSession session(std::move(options));
  // The path is remembered (recent files, the next start): it must not depend on
  // the folder the editor was started from.
  std::error_code error;
  const std::string file =
      args.file.empty() ? std::string() : std::filesystem::absolute(args.file, error).lexically_normal().string();
  if (session.Start(file.empty() ? args.file : file) != 0) return 0;  // the type dialog was cancelled
  int result = app.exec();
  if (!session.Logic().SettingsWritten())
    std::fprintf(stderr, "orna-editor: could not write the settings file %s\n", settingsPath.c_str());
  return result;
}
