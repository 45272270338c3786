#include "print/printing.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "print/preview_dialog.h"
#include "print/printer_port.h"
#include "print/printing_window.h"
#include "print/report.h"

namespace orna {

int RunPrintJob(QWidget* mainWindow, const ProjectModel& model) {
  std::unique_ptr<PrinterPort> printer = OpenDefaultPrinter();
  return RunPrintJob(mainWindow, model, printer.get());
}

int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, PrinterPort* printer) {
  if (!printer) return 1;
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
