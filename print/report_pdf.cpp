#include "print/report_pdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <span>

#include "files/file_io.h"
#include "print/printer_port.h"
#include "print/report.h"
#include "print/report_pages.h"

namespace orna {

int WriteReportPdf(const ProjectModel& model, const std::string& path, std::string& error) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    error = "drawing the report needs a graphical application object";
    return -1;
  }
  if (!CheckOutputTarget(path, error)) return -1;
  // The document is drawn into memory and written by the one output routine, so
  // that a FIFO, a device or "-" gets it as any other file does.
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  ReportDocument doc = BuildReport(model);
  {
    // The writer flushes into the buffer when it goes.
    std::unique_ptr<PrinterPort> printer = OpenPdfPrinter(&buffer, ReportText(doc.fileName));
    if (PrintReport(doc, *printer, ReportText(doc.fileName)) != PrintResult::PRINTED) {
      error = "the PDF document could not be drawn";
      return -1;
    }
  }
  if (pdf.isEmpty()) {
    error = "the PDF document could not be drawn";
    return -1;
  }
  return WriteOutputFile(path, {std::span(reinterpret_cast<const uint8_t*>(pdf.constData()), size_t(pdf.size()))},
                         error)
             ? 0
             : -1;
}

}  // namespace orna
