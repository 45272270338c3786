// `orna-report`, the program behind `orna report`: the one part of the command
// line that needs the graphical libraries (QPdfWriter draws text).
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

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

int WriteReport(const Arguments& a, CommandIo io) {
  int status = kExitUsage;
  std::optional<ReportRequest> request = CheckReportArguments(a, io, status);
  if (!request) return status;

  ProjectModel model;
  TerminalMessages messages(io.err, true, a.Quiet());
  messages.SetSubject(request->input);
  // Parameters that are not the file's (a damaged parameter block) are not reported as its.
  if (OpenProjectFile(model, messages, nullptr, request->input) != 0 || model.modified) return kExitFailed;
  if (model.fileName.empty()) model.fileName = Utf8FromPath(PathFromUtf8(request->input).filename());

#ifndef _WIN32
  // Without a display the offscreen platform draws; Windows' own needs none (and
  // the offscreen one there has no fonts: a PDF without text).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // Under --quiet, Qt's own notices about the environment stay out of the way too.
  if (a.Quiet())
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
  int argc = 1;
  char name[] = "orna";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::string error;
  if (WriteReportPdf(model, request->output, error) != 0) {
    io.err << "orna report: cannot write " << request->output << ": " << error << "\n";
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
