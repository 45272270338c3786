#include "cli/report_command.h"

#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/command.h"
#include "cli/terminal_messages.h"
#include "model/project.h"
#include "model/project_file.h"
#include "print/report_pdf.h"

namespace orna {
namespace {

constexpr const char* kUsage =
    "usage: orna report FILE.ent -o REPORT.pdf\n"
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

}  // namespace

int RunReportCommand(const std::vector<std::string>& args) {
  int status = 2;
  std::optional<ReportArgs> parsed = ParseArgs(args, status);
  if (!parsed) return status;

  ProjectModel model;
  cli::TerminalMessages messages(std::cerr);
  if (OpenProjectFile(model, messages, nullptr, parsed->input) != 0) return 1;
  if (model.fileName.empty()) model.fileName = std::filesystem::path(parsed->input).filename().string();

  std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
  std::string error;
  if (WriteReportPdf(model, parsed->output, error) != 0) {
    std::cerr << "orna report: cannot write " << parsed->output << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace orna
