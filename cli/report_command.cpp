#include "cli/report_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "cli/command.h"
#include "cli/terminal_messages.h"
#include "model/file_io.h"
#include "model/project.h"
#include "model/project_file.h"
#include "print/printer_port.h"
#include "print/report.h"
#include "print/report_pages.h"

namespace orna {
namespace {

constexpr const char* kUsage =
    "usage: orna report FILE.ent -o REPORT.pdf (- for the standard output)\n"
    "Writes the report of a frame file (parameters, groups, frames and, for VORNA,\n"
    "the e-mail data) as a PDF document.\n"
    "  -o, --output PATH  the PDF file to write\n"
    "  -h, --help         show this text\n";

struct ReportArgs {
  std::string input;
  std::string output;
};

int UsageError(const std::string& why) {
  std::cerr << "orna report: " << why << "\n" << kUsage;
  return 2;
}

// nullopt with `status` set when the command ends here (help or a usage error).
std::optional<ReportArgs> ParseArgs(const std::vector<std::string>& args, int& status) {
  cli::Arguments a(args, {"-o", "--output"}, {});
  if (a.Help()) {
    std::cout << kUsage;
    status = 0;
    return std::nullopt;
  }
  if (!a.Error().empty()) {
    status = UsageError(a.Error());
    return std::nullopt;
  }
  if (a.Positionals().size() > 1) {
    status = UsageError("unexpected argument " + a.Positionals()[1]);
    return std::nullopt;
  }
  ReportArgs parsed;
  if (!a.Positionals().empty()) parsed.input = a.Positionals()[0];
  parsed.output = a.Get("--output").value_or(a.Value("-o"));
  if (parsed.input.empty()) {
    status = UsageError("no frame file given");
    return std::nullopt;
  }
  if (parsed.output.empty()) {
    status = UsageError("no output file given (-o REPORT.pdf)");
    return std::nullopt;
  }
  std::error_code ec;
  if (std::filesystem::equivalent(parsed.input, parsed.output, ec)) {
    status = UsageError("the report would overwrite the frame file " + parsed.input);
    return std::nullopt;
  }
  return parsed;
}

// QPdfWriter draws text, which needs the graphical application object.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orna";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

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

}  // namespace

int RunReportCommand(const std::vector<std::string>& args) {
  int status = 2;
  std::optional<ReportArgs> parsed = ParseArgs(args, status);
  if (!parsed) return status;

  ProjectModel model;
  cli::TerminalMessages messages(std::cerr);
  // Parameters that are not the file's (a damaged parameter block) are not reported as its.
  if (OpenProjectFile(model, messages, nullptr, parsed->input) != 0 || model.modified) return 1;
  if (model.fileName.empty()) model.fileName = std::filesystem::path(parsed->input).filename().string();

  std::string error;
  if (!CheckOutputTarget(parsed->output, error)) {
    std::cerr << "orna report: cannot write " << parsed->output << ": " << error << "\n";
    return 1;
  }
  std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
  QByteArray pdf;
  if (!RenderPdf(model, pdf)) {
    std::cerr << "orna report: the PDF document could not be drawn\n";
    return 1;
  }
  if (!WriteOutputFile(parsed->output,
                       {std::span(reinterpret_cast<const uint8_t*>(pdf.constData()), size_t(pdf.size()))}, error)) {
    std::cerr << "orna report: cannot write " << parsed->output << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace orna
