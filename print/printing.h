// Printing the project report (command 406) and its preview (command 450).
#pragma once

#include "model/project.h"

class QWidget;

namespace orna {

class PrinterPort;

// Prints the report on the default printer, with the "Printing..." window and
// the main window disabled while the job runs. 1 when there is no printer
// (nothing is shown then), 0 otherwise.
int RunPrintJob(QWidget* mainWindow, const ProjectModel& model);

// The same job on the given printer; nullptr stands for "no printer".
int RunPrintJob(QWidget* mainWindow, const ProjectModel& model, PrinterPort* printer);

// The report in a resizable preview window (630), run modally; OK, Cancel, Enter
// and Escape close it.
void OpenPreview(QWidget* parent, const ProjectModel& model);

}  // namespace orna
