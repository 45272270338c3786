#include "print/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "common/c_format.h"
#include "print/preview_dialog.h"
#include "print/printer_port.h"
#include "print/printing_window.h"
#include "print/report.h"
#include "print/report_pdf.h"
#include "res/strings.h"

namespace orna {
namespace {

// The project's name with ".pdf", beside the project file when it has one.
QString SuggestedPdfName(const ProjectModel& model) {
  QString base = QFileInfo(QString::fromStdString(model.fileName)).completeBaseName();
  QString name = (base.isEmpty() ? QStringLiteral("report") : base) + QStringLiteral(".pdf");
  if (model.filePath.empty()) return name;
  return QFileInfo(QString::fromStdString(model.filePath)).dir().filePath(name);
}

// With no printer the report can still go to paper later: as a PDF file, drawn
// as `orna report` draws it.
void OfferPdf(QWidget* mainWindow, const ProjectModel& model, MessagePort& messages, const PdfPathChooser& choosePdf) {
  if (ShowMessageById(messages, mainWindow, str::kNoPrinterOfferPdf, str::kOrnaEditor, BoxStyle::QUESTION_YES_NO) !=
      BUTTON_YES)
    return;
  QString path = choosePdf ? choosePdf(mainWindow, SuggestedPdfName(model)) : QString();
  if (path.isEmpty()) return;
  std::string error;
  if (WriteReportPdf(model, path.toStdString(), error) != 0) {
    ShowMessageText(messages, mainWindow, FormatC(LoadString(str::kPdfNotSaved), {error}), str::kOrnaEditor,
                    BoxStyle::ERROR_OK);
  }
}

}  // namespace

QString ChoosePdfPath(QWidget* owner, const QString& suggested) {
  QString path =
      QFileDialog::getSaveFileName(owner, QCoreApplication::translate("orna::PrintJob", "Save Report"), suggested,
                                   QCoreApplication::translate("orna::PrintJob", "PDF files (*.pdf)"));
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  return QDir::toNativeSeparators(path);
}

int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, MessagePort& messages) {
  std::unique_ptr<PrinterPort> printer = OpenDefaultPrinter();
  return RunPrintJob(mainWindow, model, printer.get(), messages, ChoosePdfPath);
}

int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, PrinterPort* printer, MessagePort& messages,
                const PdfPathChooser& choosePdf) {
  if (!printer) {
    OfferPdf(mainWindow, model, messages, choosePdf);
    return 1;
  }
  ReportDocument doc = BuildReport(model);

  QPointer<QWidget> owner(mainWindow);
  if (owner) owner->setEnabled(false);
  bool aborted = false;
  auto window = std::make_unique<PrintingWindow>(mainWindow);
  // Disabling an owner disables the windows it owns; this one must still take Cancel.
  window->setEnabled(true);
  QObject::connect(window.get(), &PrintingWindow::cancelled, [&aborted, owner] {
    aborted = true;
    if (owner) owner->setEnabled(true);
  });
  window->show();

  // The abort procedure: keep the windows alive between pages and tell the job
  // whether to go on.
  auto goOn = [&aborted] {
    QCoreApplication::processEvents();
    return !aborted;
  };
  goOn();
  if (!aborted) PrintReport(doc, *printer, QString::fromStdString(model.fileName), goOn);

  if (!aborted) {
    if (owner) owner->setEnabled(true);
    window->hide();
  }
  return 0;
}

void OpenPreview(QWidget* parent, const ProjectModel& model) {
  PreviewDialog dialog(parent, BuildReport(model));
  dialog.exec();
}

}  // namespace orna
