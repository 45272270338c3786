// The plant window (File > Plant...): the modules of a plant list in a table with
// their state and progress, Verify All, Back Up All..., Write Selected... and
// Cancel, the differences of the chosen module beside the table, and the HTML
// report saved from the last run. The run works on threads of its own: the window
// only reads its snapshots, and Cancel (or closing the window) cancels it at once
// and waits, still painting, until every PLC is disconnected.
#pragma once

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "link/link_config.h"
#include "plant/plant_file.h"
#include "plant/plant_report.h"
#include "plant/plant_run.h"
#include "platform/message_port.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace orna {

class PlantWindow final : public QDialog {
  Q_OBJECT

 public:
  // COM names are bound as `portBindings` says as each run starts (nullptr: the defaults).
  PlantWindow(QWidget* parent, PlantFile plant, LinkConfig line, MessagePort& messages,
              Profile* portBindings = nullptr);
  ~PlantWindow() override;

  bool Running() const { return runner_ != nullptr; }
  // The report of the last run (no modules before one).
  const PlantReport& LastReport() const { return report_; }

  void VerifyAll();
  // Backs every module up into a new folder below `into`.
  void BackUpAllInto(const std::string& into);
  // Writes the selected modules (rows of the table) after the confirmation.
  void WriteRows(const std::vector<int>& rows);
  void CancelRun();
  bool SaveReportAs(const std::string& path);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start(PlantAction action, std::vector<size_t> selected, std::unique_ptr<PlantWork> work,
             std::string folder = {});
  void Refresh();
  void Finish();
  void ShowDifferences();
  void OpenProjectOfRow(int row);
  void SetBusy(bool busy);

  PlantFile plant_;
  LinkConfig line_;
  Profile* portBindings_;
  MessagePort& messages_;
  std::unique_ptr<PlantRunner> runner_;
  std::unique_ptr<PlantWork> work_;
  std::thread thread_;
  std::atomic<bool> over_{false};
  PlantReport report_;
  std::vector<ModuleRun> shown_;  // what the table shows, by row
  QTimer timer_;
  QTableWidget* table_ = nullptr;
  QPlainTextEdit* differences_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* verify_ = nullptr;
  QPushButton* backup_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
};

// File > Plant...: asks for the list, tells its faults, or opens the window on it.
void RunPlantWindow(QWidget* parent, LinkConfig line, Profile* portBindings, MessagePort& messages);

}  // namespace orna
