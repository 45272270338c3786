// Runs a program of the build (or of the system) and collects what it printed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>

namespace orna::testing {

struct ProcessResult {
  int status = -1;  // -1 when the program could not be started or did not end
  std::string out;
  std::string err;
};

inline ProcessResult RunProcess(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  ProcessResult r;
  if (!p.waitForStarted() || !p.waitForFinished(120000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

inline std::string BuildDir() {
  const char* dir = std::getenv("ORNA_BUILD_DIR");
  return dir ? dir : "";
}

// The text of a PDF file, one form feed after each page; empty when pdftotext fails.
inline std::string PdfText(const QString& pdf) {
  ProcessResult r = RunProcess("pdftotext", {pdf, "-"});
  return r.status == 0 ? r.out : std::string();
}

inline bool HavePdfToText() { return RunProcess("pdftotext", {"-v"}).status == 0; }

}  // namespace orna::testing
