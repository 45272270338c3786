// The process runner for tests that speak in Qt strings (the report, the package).
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/scratch_folder.h"

namespace orna::testing {

using ProcessResult = ProgramRun;

inline ProcessResult RunProcess(const QString& program, const QStringList& args) {
  ScratchFolder scratch("orna-run");
  std::vector<std::string> argv;
  for (const QString& a : args) argv.push_back(a.toStdString());
  return RunProgram(program.toStdString(), argv, scratch.path());
}

// The text of a PDF file, one form feed after each page; empty when pdftotext fails.
inline std::string PdfText(const QString& pdf) {
  ProcessResult r = RunProcess("pdftotext", {pdf, "-"});
  return r.status == 0 ? r.out : std::string();
}

inline bool HavePdfToText() { return RunProcess("pdftotext", {"-v"}).status == 0; }

}  // namespace orna::testing
