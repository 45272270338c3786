/*
 * Carries a report to a device and keeps the job's order of calls. Two private classes put a
 * QPrinter or a QPdfWriter behind the same port, each with a QPainter that stays active from
 * StartDocument to the end of the document. PrintReport drives either one: it starts the document,
 * lays the report out for that device, draws page by page, then ends or aborts. A refused start
 * returns at once, without an abort.
 */
#include "print/printer_port.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "print/report_pages.h"

namespace orna {
namespace {

const QMarginsF kMargins(15, 15, 15, 15);

class SystemPrinter : public PrinterPort {
 public:
  explicit SystemPrinter(const QPrinterInfo& info) : printer_(info, QPrinter::HighResolution) {
    printer_.setPageMargins(kMargins, QPageLayout::Millimeter);
  }
  bool StartDocument(const QString& name) override {
    printer_.setDocName(name);
    return painter_.begin(&printer_);
  }
  QPainter& Painter() override { return painter_; }
  // pageRect leaves out the margins, and the painter's origin is the corner of that same area, so
  // the layout can count from (0, 0).
  QSizeF PageSize() const override { return printer_.pageRect(QPrinter::DevicePixel).size(); }
  bool NewPage() override { return printer_.newPage(); }
  bool EndDocument() override { return painter_.end(); }
  void AbortDocument() override {
    // The abort comes first: ending the painter on a running job would finish it.
    printer_.abort();
    if (painter_.isActive()) painter_.end();
  }

 private:
  QPrinter printer_;
  // Declared after the printer so that it is destroyed first; an active painter must not outlive
  // its device.
  QPainter painter_;
};

class PdfPrinter : public PrinterPort {
 public:
  PdfPrinter(QIODevice* out, const QString& title) : writer_(out) {
    writer_.setPageSize(QPageSize(QPageSize::A4));
    writer_.setPageMargins(kMargins, QPageLayout::Millimeter);
    writer_.setTitle(title);
    writer_.setCreator(QStringLiteral("Orna Editor"));
  }
  bool StartDocument(const QString&) override { return painter_.begin(&writer_); }
  QPainter& Painter() override { return painter_; }
  QSizeF PageSize() const override { return writer_.pageLayout().paintRectPixels(writer_.resolution()).size(); }
  bool NewPage() override { return writer_.newPage(); }
  bool EndDocument() override { return painter_.end(); }
  void AbortDocument() override {
    if (painter_.isActive()) painter_.end();
  }

 private:
  QPdfWriter writer_;
  QPainter painter_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenDefaultPrinter() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<SystemPrinter>(info);
}

std::unique_ptr<PrinterPort> OpenPdfPrinter(QIODevice* out, const QString& title) {
  return std::make_unique<PdfPrinter>(out, title);
}

PrintResult PrintReport(const ReportDocument& doc, PrinterPort& printer, const QString& docName,
                        const std::function<bool()>& goOn) {
  if (!printer.StartDocument(docName)) return PrintResult::FAILED;
  QPainter& painter = printer.Painter();
  // Laid out only now, since the painter has no device before StartDocument begins it.
  ReportPages pages(doc, painter.device(), printer.PageSize());
  for (int i = 0; i < pages.PageCount(); ++i) {
    if (i > 0) {
      if (goOn && !goOn()) {
        printer.AbortDocument();
        return PrintResult::ABORTED;
      }
      if (!printer.NewPage()) {
        printer.AbortDocument();
        return PrintResult::FAILED;
      }
    }
    pages.DrawPage(painter, i);
  }
  // Three pages ask three times: before page 2, before page 3 and here, for a cancel during the
  // last page.
  if (goOn && !goOn()) {
    printer.AbortDocument();
    return PrintResult::ABORTED;
  }
  return printer.EndDocument() ? PrintResult::PRINTED : PrintResult::FAILED;
}

}  // namespace orna
