#include "link/cpu_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "views/dialog_support.h"

namespace orna {

bool QtCpuChooser::ChooseCpu(int16_t& cpuMode) {
  QDialog dialog(parent_);
  TagControl(&dialog, 111);
  dialog.setWindowTitle(QStringLiteral("Select CPU"));
  auto* box = TagControl(new QGroupBox(&dialog), 1203);
  auto* cpuA = TagControl(new QRadioButton(QStringLiteral("CPU-A"), box), 1201);
  auto* cpuB = TagControl(new QRadioButton(QStringLiteral("CPU-B"), box), 1202);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(cpuA);
  boxLayout->addWidget(cpuB);
  (cpuMode == 1 ? cpuA : cpuB)->setChecked(true);

  auto* buttons = new QDialogButtonBox(&dialog);
  TagControl(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), 1)->setDefault(true);
  TagControl(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted) return false;
  cpuMode = cpuA->isChecked() ? 1 : 2;
  return true;
}

}  // namespace orna
