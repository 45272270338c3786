#include "app/qt_ports.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace orna {

void ConfigureMessageBox(QMessageBox& box, const MessageBoxRequest& request) {
  box.setWindowTitle(QString::fromStdString(request.caption));
  QString text = QString::fromStdString(request.text);
  if (!request.detail.empty()) text += QLatin1Char('\n') + QString::fromStdString(request.detail);
  box.setText(text);
  box.setTextFormat(Qt::PlainText);  // names the user typed must not turn into markup
  switch (request.style) {
    case BoxStyle::ERROR_OK:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case BoxStyle::QUESTION_OK_CANCEL:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case BoxStyle::QUESTION_YES_NO:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case BoxStyle::QUESTION_YES_NO_CANCEL:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case BoxStyle::INFORMATION_OK:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case BoxStyle::WARNING_OK:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case BoxStyle::OVERWRITE_RELOAD_CANCEL:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.button(QMessageBox::Yes)->setText(QMessageBox::tr("&Overwrite"));
      box.button(QMessageBox::No)->setText(QMessageBox::tr("&Reload"));
      box.setDefaultButton(QMessageBox::Cancel);  // Enter must not destroy the other change
      break;
    case BoxStyle::OPEN_ANYWAY_READONLY_CANCEL:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.button(QMessageBox::Yes)->setText(QMessageBox::tr("Open &Anyway"));
      box.button(QMessageBox::No)->setText(QMessageBox::tr("Open &Read-Only"));
      box.setDefaultButton(QMessageBox::No);  // the safe way to look at it
      break;
  }
}

// Everything but Ok, Yes and No counts as Cancel. Escape in a Yes/No/Cancel box therefore gives
// BUTTON_CANCEL, while in a Yes/No box Qt takes it as No.
int ButtonOfResult(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Ok:
      return BUTTON_OK;
    case QMessageBox::Yes:
      return BUTTON_YES;
    case QMessageBox::No:
      return BUTTON_NO;
    default:
      return BUTTON_CANCEL;
  }
}

int QtMessagePort::Show(const MessageBoxRequest& request) {
  QMessageBox box(request.owner);
  ConfigureMessageBox(box, request);
  return ButtonOfResult(box.exec());
}

void ConfigureFileDialog(QFileDialog& dialog, bool save, const std::string& path) {
  dialog.setNameFilters({QStringLiteral("Frame Files (*.ent *.ENT)"), QStringLiteral("All Files (*)")});
  // The text must equal an entry of the list above, or the selection has no effect.
  dialog.selectNameFilter(QStringLiteral("Frame Files (*.ent *.ENT)"));
  // A name typed without an extension gets one: "plant" becomes "plant.ent".
  dialog.setDefaultSuffix(QStringLiteral("ent"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; opening may not.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Leaves Qt's own question before overwriting switched on.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!path.empty()) {
    QFileInfo info(QString::fromStdString(path));
    // The directory comes first, because the bare file name selected next is looked up in it. An
    // empty path leaves both to Qt.
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }
}

namespace {

bool RunFileDialog(Owner owner, bool save, std::string& path, std::string& name) {
  QFileDialog dialog(owner);
  ConfigureFileDialog(dialog, save, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // Qt's paths use '/' everywhere; the user sees the system's own separators.
  QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
  path = chosen.toStdString();
  name = QFileInfo(chosen).fileName().toStdString();
  return true;
}

}  // namespace

bool QtFileDialogs::ChooseSaveFile(Owner owner, std::string& path, std::string& name) {
  return RunFileDialog(owner, true, path, name);
}

bool QtFileDialogs::ChooseOpenFile(Owner owner, std::string& path, std::string& name) {
  return RunFileDialog(owner, false, path, name);
}

}  // namespace orna
