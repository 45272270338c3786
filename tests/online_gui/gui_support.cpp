#include "gui_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include "link/serial_port_channel.h"
#include "support/dialog_driver.h"
#include "support/qt_app.h"

namespace orna::testing {

void EnsureGuiApp() {
  static const bool installed = [] {
    TestApp<QApplication>();
    InstallSerialPortChannels();
    return true;
  }();
  (void)installed;
}

void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& script) {
  // The dialog exists only once `open` runs its event loop: it is looked for from there.
  OnModal step([&script](QDialog* dialog) { script(*dialog); }, OnModal::LEFT_OPEN_IS_REJECTED);
  open();
}

void ClickControl(QWidget& root, int id) {
  auto* button = FindControl<QAbstractButton>(&root, id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  button->click();
}

Simulator::Simulator(QStringList extraArgs) {
  QString program = qEnvironmentVariable("ORNA_BUILD_DIR") + QStringLiteral("/sim/orna-sim");
  // The frame log goes to a file: a pipe nobody drains during a long transfer would stall the simulator.
  logFile_.setFileTemplate(QDir::tempPath() + QStringLiteral("/orna-sim-log-XXXXXX"));
  if (!logFile_.open()) return;
  process_.setStandardErrorFile(logFile_.fileName());
  process_.start(program, QStringList{QStringLiteral("--verbose")} + extraArgs);
  if (!process_.waitForStarted(10000)) return;
  // The first line on standard output is the terminal, ready for a client.
  while (!process_.canReadLine()) {
    if (!process_.waitForReadyRead(10000)) return;
  }
  link_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  ready_ = !link_.isEmpty();
}

Simulator::~Simulator() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

QString Simulator::Log() {
  QFile file(logFile_.fileName());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(file.readAll());
}

}  // namespace orna::testing
