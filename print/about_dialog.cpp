#include "print/about_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "orna_version.h"
#include "print/about_text.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  TagControl(this, about_ctl::kDialog);
  setWindowTitle(tr("About Orna Editor"));

  auto* icon = new QLabel(this);
  // The box shows the program's icon when the program has one.
  QIcon appIcon = QApplication::windowIcon();
  if (!appIcon.isNull()) icon->setPixmap(appIcon.pixmap(32, 32));

  // The version as --version, the programs' file version and the installers say it.
  auto* version = new QLabel(QString::fromUtf8(build::kVersionText), this);
  TagControl(version, about_ctl::kVersion);
  auto* date = new QLabel(
      QString::fromStdString(FormatReleaseDateText(build::kReleaseYear, build::kReleaseMonth, build::kReleaseDay)),
      this);
  TagControl(date, about_ctl::kDate);

  auto* ok = new QPushButton(tr("OK"), this);
  TagControl(ok, kOkButtonId);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(new QLabel(tr("Orna Editor"), this), 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Version"), this), 1, 1);
  grid->addWidget(version, 1, 2);
  grid->addWidget(date, 2, 2);
  grid->addWidget(ok, 3, 0, 1, 3, Qt::AlignCenter);
  setFixedSize(sizeHint());
  // Read with the window: the focus goes straight to OK and would skip the labels.
  setAccessibleDescription(tr("Version %1, %2").arg(version->text(), date->text()));
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void OpenAbout(QWidget* parent) {
  AboutDialog dialog(parent);
  dialog.exec();
}

}  // namespace orna
