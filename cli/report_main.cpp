// `orna-report`, the program behind `orna report`: the one part of the command
// line that needs the graphical libraries (QPdfWriter draws text).
#include <stdlib.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/report_command.h"
#include "cli/terminal_messages.h"
#include "common/program_arguments.h"
#include "common/utf8_path.h"
#include "console/message_output.h"
#include "model/project.h"
#include "model/project_file.h"
#include "print/report_pdf.h"

namespace {

using namespace orna;
using namespace orna::cli;

// Qt's start looks up its runtime folder. Run from cron or sudo, where
// XDG_RUNTIME_DIR is unset, it would warn and make /tmp/runtime-USER: a private
// folder of our own stands in for it while the report is drawn.
#ifdef _WIN32
// Windows has no runtime folder to stand in for.
class RuntimeFolder {
 public:
  RuntimeFolder() {}
};
#else
class RuntimeFolder {
 public:
  RuntimeFolder() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orna-report-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (path_.empty()) return;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::string path_;
};
#endif

int WriteReport(const Arguments& a, CommandIo io) {
  int status = kExitUsage;
  std::optional<ReportRequest> request = CheckReportArguments(a, io, status);
  if (!request) return status;

  ProjectModel model;
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  messages.SetSubject(request->input);
  // Parameters that are not the file's (a damaged parameter block) are not reported as its.
  if (OpenProjectInput(model, messages, nullptr, request->input) != 0 || model.modified) return kExitFailed;
  if (model.fileName.empty()) model.fileName = Utf8FromPath(PathFromUtf8(request->input).filename());

#ifndef _WIN32
  // The report opens no window: no display is needed, and one named but gone
  // (an ended X forwarding) must not end the program with an abort. Windows' own
  // platform needs no display (and the offscreen one there has no fonts: a PDF
  // without text).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // Under --quiet, Qt's own notices about the environment stay out of the way too.
  if (a.Quiet())
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
  int argc = 1;
  char name[] = "orna";
  char* argv[] = {name, nullptr};
  RuntimeFolder runtime;
  QGuiApplication app(argc, argv);
  std::string error;
  if (WriteReportPdf(model, request->output, error) != 0) {
    io.err << "orna report: " << request->output << ": cannot write: " << error << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Command report = kReportCommand;
  report.run = WriteReport;
  UseBinaryStandardStreams();
  SendQtMessagesToStandardError();
  return Dispatch(report, ProgramArguments(argc, argv), CommandIo{std::cout, std::cerr});
}
