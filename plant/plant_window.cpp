#include "plant/plant_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "common/c_format.h"
#include "link/channel_threads.h"
#include "files/file_io.h"
#include "plant/plant_works.h"
#include "res/strings.h"

namespace orna {
namespace {

enum Column { NAME, LINE, PORT, SLOT, PROJECT, STATE, PROGRESS, COLUMNS };

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The table's colours of a state, as the HTML report has them.
QColor StateColour(ModuleState s) {
  switch (s) {
    case ModuleState::SAME:
    case ModuleState::DONE:
      return QColor(0xd8, 0xf0, 0xd8);
    case ModuleState::DIFFERS:
      return QColor(0xfd, 0xe7, 0xc4);
    case ModuleState::UNREACHABLE:
    case ModuleState::FAILED:
    case ModuleState::INCOMPLETE:
      return QColor(0xf8, 0xd0, 0xd0);
    default:
      return QColor();
  }
}

}  // namespace

PlantWindow::PlantWindow(QWidget* parent, PlantFile plant, LinkConfig line, MessagePort& messages,
                         Profile* portBindings)
    : QDialog(parent),
      plant_(std::move(plant)),
      line_(std::move(line)),
      portBindings_(portBindings),
      messages_(messages) {
  setWindowTitle(tr("Plant - %1").arg(Text(plant_.path)));
  table_ = new QTableWidget(0, COLUMNS, this);
  table_->setHorizontalHeaderLabels(
      {tr("Name"), tr("Line"), tr("Port"), tr("Slot"), tr("Project"), tr("State"), tr("Progress")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setAccessibleName(tr("Modules"));
  const auto& modules = plant_.parse.list.modules;
  table_->setRowCount(int(modules.size()));
  for (size_t i = 0; i < modules.size(); ++i) {
    const PlantModule& m = modules[i];
    const std::string texts[] = {m.name, m.line, m.port, std::to_string(m.slot), m.project, "", ""};
    for (int c = 0; c < COLUMNS; ++c) table_->setItem(int(i), c, new QTableWidgetItem(Text(texts[c])));
  }
  table_->resizeColumnsToContents();
  shown_.assign(modules.size(), ModuleRun{});

  differences_ = new QPlainTextEdit(this);
  differences_->setReadOnly(true);
  differences_->setAccessibleName(tr("Differences of the chosen module"));
  differences_->setPlaceholderText(tr("The differences of the chosen module show here."));
  auto* split = new QSplitter(this);
  split->addWidget(table_);
  split->addWidget(differences_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  status_ = new QLabel(tr("%n module(s).", nullptr, int(modules.size())), this);
  verify_ = new QPushButton(tr("&Verify All"), this);
  backup_ = new QPushButton(tr("&Back Up All..."), this);
  write_ = new QPushButton(tr("&Write Selected..."), this);
  cancel_ = new QPushButton(tr("&Cancel"), this);
  save_ = new QPushButton(tr("Save &Report..."), this);
  close_ = new QPushButton(tr("C&lose"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {verify_, backup_, write_, cancel_, save_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  resize(1000, 520);

  connect(verify_, &QPushButton::clicked, this, &PlantWindow::VerifyAll);
  connect(backup_, &QPushButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Back Up All Into"));
    if (!dir.isEmpty()) BackUpAllInto(dir.toStdString());
  });
  connect(write_, &QPushButton::clicked, this, [this] {
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.insert(index.row());
    WriteRows(std::vector<int>(rows.begin(), rows.end()));
  });
  connect(cancel_, &QPushButton::clicked, this, &PlantWindow::CancelRun);
  connect(save_, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Report"), QString(), tr("Web pages (*.html);;All files (*)"));
    if (!path.isEmpty()) SaveReportAs(path.toStdString());
  });
  connect(close_, &QPushButton::clicked, this, &PlantWindow::reject);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &PlantWindow::ShowDifferences);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenProjectOfRow(row); });
  connect(&timer_, &QTimer::timeout, this, &PlantWindow::Refresh);
  SetBusy(false);
}

PlantWindow::~PlantWindow() {
  if (!runner_) return;
  runner_->Cancel();
  if (thread_.joinable()) thread_.join();
}

void PlantWindow::SetBusy(bool busy) {
  for (QPushButton* b : {verify_, backup_, write_, save_}) b->setEnabled(!busy);
  save_->setEnabled(!busy && report_.plant != nullptr);
  cancel_->setEnabled(busy);
}

void PlantWindow::Start(PlantAction action, std::vector<size_t> selected, std::unique_ptr<PlantWork> work,
                        std::string folder) {
  PlantRunOptions options;
  options.line = line_;
  options.portBindings = portBindings_;
  options.threads = RunOnChannelThreads;
  runner_ = std::make_unique<PlantRunner>(plant_, selected, options);
  work_ = std::move(work);
  report_ = PlantReport{};
  report_.plant = &plant_;
  report_.action = action;
  report_.selected = std::move(selected);
  report_.startedUtc = UtcNowText();
  report_.backupFolder = std::move(folder);
  for (size_t i : report_.selected) shown_[i] = ModuleRun{};
  over_ = false;
  SetBusy(true);
  status_->setText(tr("Working..."));
  PlantRunner* runner = runner_.get();
  PlantWork* w = work_.get();
  thread_ = std::thread([this, runner, w] {
    runner->Run(*w);
    over_ = true;
  });
  timer_.start(200);
  Refresh();
}

void PlantWindow::Refresh() {
  if (!runner_) return;
  const std::vector<ModuleRun> runs = runner_->Snapshot();
  for (size_t k = 0; k < runs.size(); ++k) {
    const size_t row = runner_->Selected()[k];
    const ModuleRun& r = runs[k];
    shown_[row] = r;
    const QString state = Text(Finished(r.state) ? OutcomeWord(report_.action, r) : StateWord(r.state));
    table_->item(int(row), STATE)->setText(state);
    table_->item(int(row), STATE)->setBackground(StateColour(r.state));
    table_->item(int(row), PROGRESS)->setText(Text(Finished(r.state) ? r.reason : r.progress));
  }
  ShowDifferences();
  if (over_) Finish();
}

void PlantWindow::Finish() {
  timer_.stop();
  if (thread_.joinable()) thread_.join();
  report_.runs = runner_->Snapshot();
  report_.wallMs = runner_->ElapsedMs();
  report_.cancelled = runner_->Cancelled();
  if (auto* backup = dynamic_cast<BackupWork*>(work_.get())) {
    std::string reason;
    if (!WriteBackupManifest(*backup, plant_, *runner_, reason))
      ShowMessageText(messages_, this,
                      FormatC(LoadString(str::kPlantFileNotWritten), {backup->Folder() + "/manifest.json", reason}),
                      str::kPlantCaption, BoxStyle::WARNING_OK);
  }
  QStringList counts;
  for (const auto& [word, n] : StateCounts(report_)) counts << QStringLiteral("%1: %2").arg(Text(word)).arg(n);
  status_->setText(counts.join(QStringLiteral(", ")) +
                   (report_.backupFolder.empty() ? QString() : tr(" - backup in %1").arg(Text(report_.backupFolder))));
  runner_.reset();
  work_.reset();
  SetBusy(false);
}

void PlantWindow::VerifyAll() {
  if (runner_) return;
  std::vector<size_t> all(plant_.parse.list.modules.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  Start(PlantAction::VERIFY, all, std::make_unique<VerifyWork>(plant_));
}

void PlantWindow::BackUpAllInto(const std::string& into) {
  if (runner_) return;
  std::string previous, reason;
  std::string folder = MakeBackupFolder(into, previous, reason);
  if (folder.empty()) {
    ShowMessageText(messages_, this, FormatC(LoadString(str::kPlantNoBackup), {reason}), str::kPlantCaption,
                    BoxStyle::WARNING_OK);
    return;
  }
  std::vector<size_t> all(plant_.parse.list.modules.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  Start(PlantAction::BACKUP, all, std::make_unique<BackupWork>(plant_, folder, previous), folder);
}

void PlantWindow::WriteRows(const std::vector<int>& rows) {
  if (runner_ || rows.empty()) return;
  std::string list;
  std::vector<size_t> chosen;
  for (int row : rows) {
    const PlantModule& m = plant_.parse.list.modules[size_t(row)];
    list += "\n" + m.name + ": " + m.port + ", slot " + std::to_string(m.slot) + ", " + m.project;
    chosen.push_back(size_t(row));
  }
  if (ShowMessageText(messages_, this, FormatC(LoadString(str::kPlantWriteQuestion), {list}), str::kPlantCaption,
                      BoxStyle::QUESTION_OK_CANCEL) != BUTTON_OK)
    return;
  Start(PlantAction::WRITE, chosen, std::make_unique<WriteWork>(plant_, WriteOptions{}));
}

void PlantWindow::CancelRun() {
  if (!runner_) return;
  runner_->Cancel();
  status_->setText(tr("Cancelling: each connected PLC is disconnected..."));
}

void PlantWindow::reject() {
  // A run is cancelled and waited for (its PLCs disconnected) before the window goes.
  if (runner_) {
    CancelRun();
    while (runner_) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      if (over_) Refresh();
    }
  }
  QDialog::reject();
}

void PlantWindow::closeEvent(QCloseEvent* event) {
  reject();
  QDialog::closeEvent(event);
}

bool PlantWindow::SaveReportAs(const std::string& path) {
  const std::string html = HtmlReport(report_);
  std::string reason;
  if (WriteOutputFile(path, {std::span(reinterpret_cast<const uint8_t*>(html.data()), html.size())}, reason))
    return true;
  ShowMessageText(messages_, this, FormatC(LoadString(str::kPlantFileNotWritten), {path, reason}), str::kPlantCaption,
                  BoxStyle::WARNING_OK);
  return false;
}

void PlantWindow::ShowDifferences() {
  const QList<QTableWidgetItem*> selected = table_->selectedItems();
  if (selected.isEmpty()) {
    differences_->clear();
    return;
  }
  const ModuleRun& r = shown_[size_t(selected.front()->row())];
  QString text;
  for (const std::string& line : DifferenceLines(r)) text += Text(line) + "\n";
  if (text.isEmpty() && !r.reason.empty()) text = Text(r.reason);
  if (differences_->toPlainText() != text) differences_->setPlainText(text);
}

// The module's project opens in an editor of its own: this one keeps its project.
void PlantWindow::OpenProjectOfRow(int row) {
  const PlantModule& m = plant_.parse.list.modules[size_t(row)];
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {Text(ProjectPath(plant_, m))});
}

void RunPlantWindow(QWidget* parent, LinkConfig line, Profile* portBindings, MessagePort& messages) {
  const QString path = QFileDialog::getOpenFileName(parent, QObject::tr("Open Plant List"), QString(),
                                                    QObject::tr("Plant lists (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  PlantFile plant = LoadPlantFile(path.toStdString());
  if (!plant.parse.Ok()) {
    std::string faults;
    for (size_t i = 0; i < plant.parse.errors.size() && i < 20; ++i)
      faults += FormatPlantListError(plant.parse.errors[i]) + "\n";
    ShowMessageText(messages, parent, FormatC(LoadString(str::kPlantListFaults), {plant.path, faults}),
                    str::kPlantCaption, BoxStyle::ERROR_OK);
    return;
  }
  PlantWindow window(parent, std::move(plant), std::move(line), messages, portBindings);
  window.exec();
}

}  // namespace orna
