#include "link/cpu_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"

namespace orna {
namespace {

// Never instantiated: it lends tr() the context "CpuDialog", under which the translations are
// looked up. Renaming it loses them.
struct CpuDialog {
  Q_DECLARE_TR_FUNCTIONS(CpuDialog)
};

}  // namespace

bool QtCpuChooser::ChooseCpu(int16_t& cpuMode) {
  QDialog dialog(parent_);
  TagControl(&dialog, cpu_ctl::kDialog);
  dialog.setWindowTitle(CpuDialog::tr("Select CPU"));
  auto* box = TagControl(new QGroupBox(&dialog), cpu_ctl::kCpuBox);
  NameField(box, CpuDialog::tr("CPU"));
  auto* cpuA = TagControl(new QRadioButton(CpuDialog::tr("CPU-A"), box), cpu_ctl::kCpuA);
  auto* cpuB = TagControl(new QRadioButton(CpuDialog::tr("CPU-B"), box), cpu_ctl::kCpuB);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(cpuA);
  boxLayout->addWidget(cpuB);
  (cpuMode == 1 ? cpuA : cpuB)->setChecked(true);

  auto* buttons = new QDialogButtonBox(&dialog);
  TagControl(buttons->addButton(CpuDialog::tr("OK"), QDialogButtonBox::AcceptRole), kOkButtonId)->setDefault(true);
  TagControl(buttons->addButton(CpuDialog::tr("Cancel"), QDialogButtonBox::RejectRole), kCancelButtonId);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(buttons);

  GiveMnemonics(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  cpuMode = cpuA->isChecked() ? 1 : 2;
  return true;
}

}  // namespace orna
