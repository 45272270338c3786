// The device a report is printed on, as a small port: the system's printer,
// a PDF file, or a test's stand-in.
#pragma once

#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "print/report.h"

class QIODevice;
class QPainter;

namespace orna {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Starts the document named `name` on its first page; false when the device refuses.
  virtual bool StartDocument(const QString& name) = 0;
  // Draws onto the current page, between StartDocument and the end of the document.
  virtual QPainter& Painter() = 0;
  // The area the painter draws in, from (0, 0), in the painter's units.
  virtual QSizeF PageSize() const = 0;
  virtual bool NewPage() = 0;
  // Finishes the document; false when the device could not take it.
  virtual bool EndDocument() = 0;
  // Drops the document.
  virtual void AbortDocument() = 0;
};

// The system's default printer; none when there is no default printer.
std::unique_ptr<PrinterPort> OpenDefaultPrinter();

// A PDF document written to `out` (A4, 15 mm margins). Needs a QGuiApplication.
std::unique_ptr<PrinterPort> OpenPdfPrinter(QIODevice* out, const QString& title);

enum class PrintResult { PRINTED, ABORTED, FAILED };

// Prints the report's pages. `goOn` is asked before every page after the first
// and before the document is finished; false aborts the document there.
PrintResult PrintReport(const ReportDocument& doc, PrinterPort& printer, const QString& docName,
                        const std::function<bool()>& goOn = {});

}  // namespace orna
