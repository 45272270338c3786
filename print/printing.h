// Printing the project report (command 406) and its preview (command 450).
#pragma once

#include <QString>
#include <functional>

#include "model/project.h"
#include "platform/message_port.h"

class QWidget;

namespace orna {

class PrinterPort;

// Asks where to save the report as a PDF file, suggesting `suggested`; the
// empty text when the user cancels.
using PdfPathChooser = std::function<QString(QWidget* owner, const QString& suggested)>;

// The save dialog for PDF files.
QString ChoosePdfPath(QWidget* owner, const QString& suggested);

// Prints the report on the default printer, with the "Printing..." window and
// the main window disabled while the job runs. 1 when there is no printer,
// 0 otherwise. Without a printer the user is told so and may save the report
// as a PDF file instead.
int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, MessagePort& messages);

// The same job on the given printer; nullptr stands for "no printer".
int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, PrinterPort* printer, MessagePort& messages,
                const PdfPathChooser& choosePdf);

// The report in a resizable preview window (630), run modally; OK, Cancel, Enter
// and Escape close it.
void OpenPreview(QWidget* parent, const ProjectModel& model);

}  // namespace orna
