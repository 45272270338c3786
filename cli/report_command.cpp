#include "cli/report_command.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "common/companion_path.h"
#include "common/run_instead.h"
#include "common/utf8_path.h"
#include "files/file_io.h"

namespace orna::cli {
namespace {

namespace fs = std::filesystem;

// Beside `orna` in the build folder; under libexec once installed.
fs::path ReportProgram() { return CompanionPath(ORNA_REPORT_FILE, ORNA_REPORT_FROM_BIN); }

int RunReport(const Arguments& a, CommandIo io) {
  int status = kExitUsage;
  if (!CheckReportArguments(a, io, status)) return status;
  // A target that cannot be written is said before the graphical libraries load.
  std::string why;
  if (!CheckOutputTarget(a.Value("output"), why)) {
    io.err << "orna report: " << a.Value("output") << ": cannot write: " << why << "\n";
    return kExitFailed;
  }
  std::vector<std::string> words{"orna-report", "--output=" + a.Value("output")};
  if (a.Quiet()) words.push_back("--quiet");
  words.insert(words.end(), {"--", a.Positionals()[0]});
  io.out.flush();
  io.err.flush();
  fs::path program = ReportProgram();
  const int ran = RunInstead(program, words, why);
  if (ran >= 0) return ran;
  io.err << "orna report: cannot run " << Utf8FromPath(program) << ": " << why;
  // The command line installs without the graphical libraries; the report needs them.
  std::error_code ec;
  if (!fs::exists(program, ec)) io.err << " (the report program comes with the package orna-editor)";
  io.err << "\n";
  return kExitFailed;
}

}  // namespace

std::optional<ReportRequest> CheckReportArguments(const Arguments& a, CommandIo io, int& status) {
  auto fail = [&](std::string_view why) {
    status = UsageError(a, io, why);
    return std::nullopt;
  };
  if (a.Positionals().size() > 1) return fail("unexpected argument " + a.Positionals()[1]);
  if (a.Positionals().empty()) return fail("no frame file given");
  ReportRequest request{a.Positionals()[0], a.Value("output")};
  if (request.output.empty()) return fail("no output file given (-o REPORT.pdf)");
  std::error_code ec;
  // Compares the files themselves, so links and other spellings of one path are caught; an output
  // that does not exist yet yields false through ec and passes.
  if (fs::equivalent(request.input, request.output, ec))
    return fail("the report would overwrite the frame file " + request.input);
  return request;
}

const Command kReportCommand{
    "report",
    "write the project report of a frame file as a PDF",
    "FILE.ent -o REPORT.pdf [OPTIONS]",
    "Writes the report of a frame file (parameters, groups, frames and, for VORNA,\n"
    "the e-mail data) as a PDF document.\n",
    {{"o,output", "REPORT.pdf", "the PDF file to write ('-' for the standard output)"}},
    RunReport,
};

}  // namespace orna::cli
