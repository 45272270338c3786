// `orna-report`, the program behind `orna report`: the one part of the command
// line that needs the graphical libraries (QPdfWriter draws text).
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>

#include "cli/report_command.h"
#include "cli/terminal_messages.h"
#include "model/file_io.h"
#include "model/project.h"
#include "model/project_file.h"
#include "print/printer_port.h"
#include "print/report.h"
#include "print/report_pages.h"

namespace {

using namespace orna;
using namespace orna::cli;

// The document is drawn into memory and written by the one output routine, so
// that a FIFO, a device or "-" gets it as any other file does.
bool RenderPdf(const ProjectModel& model, QByteArray& pdf) {
  QBuffer buffer(&pdf);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  ReportDocument doc = BuildReport(model);
  // The writer flushes into the buffer when it goes.
  std::unique_ptr<PrinterPort> printer = OpenPdfPrinter(&buffer, ReportText(doc.fileName));
  bool printed = PrintReport(doc, *printer, ReportText(doc.fileName)) == PrintResult::PRINTED;
  printer.reset();
  return printed && !pdf.isEmpty();
}

int WriteReport(const Arguments& a, CommandIo io) {
  int status = kExitUsage;
  std::optional<ReportRequest> request = CheckReportArguments(a, io, status);
  if (!request) return status;

  ProjectModel model;
  TerminalMessages messages(io.err, true, a.Quiet());
  messages.SetSubject(request->input);
  // Parameters that are not the file's (a damaged parameter block) are not reported as its.
  if (OpenProjectFile(model, messages, nullptr, request->input) != 0 || model.modified) return kExitFailed;
  if (model.fileName.empty()) model.fileName = std::filesystem::path(request->input).filename().string();

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Under --quiet, Qt's own notices about the environment stay out of the way too.
  if (a.Quiet())
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
  int argc = 1;
  char name[] = "orna";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  QByteArray pdf;
  if (!RenderPdf(model, pdf)) {
    io.err << "orna report: the PDF document could not be drawn\n";
    return kExitFailed;
  }
  std::string error;
  if (!WriteOutputFile(request->output,
                       {std::span(reinterpret_cast<const uint8_t*>(pdf.constData()), size_t(pdf.size()))}, error)) {
    io.err << "orna report: cannot write " << request->output << ": " << error << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Command report = kReportCommand;
  report.run = WriteReport;
  return Dispatch(report, std::vector<std::string>(argv + 1, argv + argc), CommandIo{std::cout, std::cerr});
}
