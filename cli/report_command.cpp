#include "cli/report_command.h"

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "model/project.h"
#include "model/project_file.h"
#include "ports/messages.h"
#include "print/report_pdf.h"

namespace orna {
namespace {

constexpr const char* kUsage =
    "usage: orna report FILE.ent -o REPORT.pdf\n"
    "Writes the report of a frame file (parameters, groups, frames and, for VORNA,\n"
    "the e-mail data) as a PDF document.\n"
    "  -o, --output PATH  the PDF file to write\n"
    "  -h, --help         show this text\n";

// The boxes of the file open, as the terminal shows them.
class StderrMessages : public MessagePort {
 public:
  int Show(const MessageBoxRequest& box) override {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return BUTTON_OK;
  }
};

struct ReportArgs {
  std::string input;
  std::string output;
};

int UsageError(const std::string& why) {
  std::fprintf(stderr, "orna report: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// nullopt with `status` set when the command ends here (help or a usage error).
std::optional<ReportArgs> ParseArgs(const std::vector<std::string>& args, int& status) {
  ReportArgs parsed;
  bool haveOutput = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      status = 0;
      return std::nullopt;
    }
    if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) {
        status = UsageError(a + " needs a file name");
        return std::nullopt;
      }
      parsed.output = args[++i];
      haveOutput = true;
    } else if (a.rfind("--output=", 0) == 0) {
      parsed.output = a.substr(9);
      haveOutput = true;
    } else if (a.size() > 1 && a[0] == '-') {
      status = UsageError("unknown option " + a);
      return std::nullopt;
    } else if (parsed.input.empty()) {
      parsed.input = a;
    } else {
      status = UsageError("unexpected argument " + a);
      return std::nullopt;
    }
  }
  if (parsed.input.empty()) {
    status = UsageError("no frame file given");
    return std::nullopt;
  }
  if (!haveOutput || parsed.output.empty()) {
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
  StderrMessages messages;
  if (OpenProjectFile(model, messages, nullptr, parsed->input) != 0) return 1;
  if (model.fileName.empty()) model.fileName = std::filesystem::path(parsed->input).filename().string();

  std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
  std::string error;
  if (WriteReportPdf(model, parsed->output, error) != 0) {
    std::fprintf(stderr, "orna report: cannot write %s: %s\n", parsed->output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orna
