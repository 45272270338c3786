// orna-editor: the desktop editor. Options exist for tests and documentation
// only: another settings file, and rendering a project to a PNG.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/editor_session.h"
#include "app/screenshot.h"
#include "app/settings.h"
#include "orna_version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // A screenshot needs no display.
    if (std::strcmp(argv[i], "--screenshot") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orna-editor"));
  QApplication::setApplicationVersion(QString::fromLatin1(orna::build::kVersionText));
  QApplication::setDesktopFileName(QStringLiteral("orna-editor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orna-editor.png")));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Engineering tool for the ORNA and VORNA Ethernet modules."));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Use this settings file."),
                              QStringLiteral("path"));
  QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                QStringLiteral("Render the main window holding the frame file into a PNG."),
                                QStringLiteral("png"));
  parser.addOption(settings);
  parser.addOption(screenshot);
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The frame file of --screenshot."));
  parser.process(app);

  const QStringList files = parser.positionalArguments();
  if (parser.isSet(screenshot)) {
    if (files.size() != 1) {
      std::fprintf(stderr, "--screenshot needs exactly one frame file\n");
      return 2;
    }
    return orna::SaveScreenshot(files.first().toStdString(), parser.value(screenshot).toStdString());
  }
  if (!files.isEmpty()) {
    std::fprintf(stderr, "Unexpected argument: %s\n", qPrintable(files.first()));
    return 2;
  }

  orna::SessionOptions options;
  options.settingsPath = parser.isSet(settings) ? parser.value(settings).toStdString() : orna::DefaultSettingsPath();
  const std::string settingsPath = options.settingsPath;
  orna::EditorSession session(std::move(options));
  if (session.Start() != 0) return 0;  // the type dialog was cancelled
  int result = app.exec();
  if (!session.Logic().SettingsWritten())
    std::fprintf(stderr, "orna-editor: could not write the settings file %s\n", settingsPath.c_str());
  return result;
}
