#include "print/report_pdf.h"

#include <QGuiApplication>
#include <QSaveFile>

#include "print/printer_port.h"
#include "print/report.h"
#include "print/report_pages.h"

namespace orna {

int WriteReportPdf(const ProjectModel& model, const std::string& path, std::string& error) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    error = "drawing the report needs a graphical application object";
    return -1;
  }
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString().toStdString();
    return -1;
  }
  ReportDocument doc = BuildReport(model);
  {
    // The writer flushes into the file when it goes, before the commit.
    std::unique_ptr<PrinterPort> pdf = OpenPdfPrinter(&file, ReportText(doc.fileName));
    if (PrintReport(doc, *pdf, ReportText(doc.fileName)) != PrintResult::PRINTED) {
      file.cancelWriting();
      error = "the PDF document could not be drawn";
      return -1;
    }
  }
  if (!file.commit()) {
    error = file.errorString().toStdString();
    return -1;
  }
  return 0;
}

}  // namespace orna
