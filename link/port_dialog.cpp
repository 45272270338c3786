#include "link/port_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "link/port_names.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

constexpr int kPortCount = kBindablePorts;

QString DefaultDevice(int index) { return QString::fromStdString(ChoosePort(PortName(index), PortBindings{}).device); }

class PortDialog final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(PortDialog)

 public:
  PortDialog(QWidget* parent, LinkState& link, Profile& profile) : QDialog(parent), link_(link), profile_(profile) {
    TagControl(this, port_ctl::kDialog);
    setWindowTitle(tr("COM Port"));
    const PortBindings bound = ReadPortBindings(profile_);
    unreadable_ = bound.unreadable;
    for (int i = 0; i < kPortCount; ++i)
      stored_[size_t(i)] = pending_[size_t(i)] = QString::fromStdString(bound.devices[size_t(i)]).trimmed();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildPcBox());
    layout->addWidget(BuildPlcBox());
    error_ = TagControl(new QLabel(this), port_ctl::kBindingError);
    error_->setStyleSheet(QStringLiteral("color: #b00020"));
    error_->hide();
    layout->addWidget(error_);
    layout->addWidget(BuildButtons());
    // Reading order as shown: Refresh stands above the list it fills.
    QWidget* order[] = {ports_, device_, refresh_, system_, single_, redundancy_};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    const int index = std::max(ComPortIndex(link_.port.name), 0);
    for (int i = 0; i < kPortCount; ++i) UpdatePortText(i);
    ports_->setCurrentIndex(index);
    shown_ = index;
    device_->setText(pending_[size_t(index)]);
    UpdatePlaceholder();
    (link_.cpuMode == 0 ? single_ : redundancy_)->setChecked(true);
    FillSystemPorts();

    connect(ports_, &QComboBox::currentIndexChanged, this, &PortDialog::ShowPort);
    connect(device_, &QLineEdit::textChanged, this, [this] {
      pending_[size_t(shown_)] = device_->text().trimmed();
      UpdatePortText(shown_);
    });
    connect(system_, &QTreeWidget::itemClicked, this, &PortDialog::TakeSystemPort);
    connect(system_, &QTreeWidget::itemActivated, this, &PortDialog::TakeSystemPort);
    connect(refresh_, &QPushButton::clicked, this, &PortDialog::FillSystemPorts);
    connect(system_->model(), &QAbstractItemModel::rowsInserted, this, &PortDialog::ShowEveryColumn);
    connect(system_->model(), &QAbstractItemModel::dataChanged, this, &PortDialog::ShowEveryColumn);
    ports_->setFocus();
    GiveMnemonics(this);
    ShowFocusRings(this);
    ServeScreenReaders(this);
  }

 private:
  // The COM names, the device of the one shown and the ports this system has.
  QGroupBox* BuildPcBox() {
    auto* pc = TagControl(new QGroupBox(tr("PC"), this), port_ctl::kPcBox);
    ports_ = TagControl(new QComboBox(pc), port_ctl::kPortList);
    for (int i = 0; i < kPortCount; ++i) ports_->addItem(QString());
    NameField(ports_, tr("Port"));
    device_ = TagControl(new QLineEdit(pc), port_ctl::kDeviceEdit);
    device_->setMaxLength(int(kPortDeviceMax));
    // Room for a by-id path or a network port ("rfc2217://plc-server:4001") at once.
    ShowCharacters(device_, 36, FieldText::WORDS);
    device_->setToolTip(tr("A device path, or a serial server on the network: tcp://HOST:PORT or rfc2217://HOST:PORT"));
    // The binding is one line of the profile file: no control characters in it.
    device_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x00-\\x1f\\x7f]*")), device_));
    system_ = TagControl(new QTreeWidget(pc), port_ctl::kSystemPorts);
    system_->setRootIsDecorated(false);
    system_->setHeaderLabels({tr("Port"), tr("Description"), tr("Manufacturer"), tr("Serial number")});
    system_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The header and eight ports at once: the table is read, not scrolled.
    system_->setMinimumHeight(system_->header()->sizeHint().height() + 8 * system_->fontMetrics().height() * 5 / 4 +
                              2 * system_->frameWidth());
    refresh_ = TagControl(new QPushButton(tr("Refresh"), pc), port_ctl::kRefresh);
    refresh_->setAutoDefault(false);

    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(LabelFor(device_, tr("&Device:"), pc));
    deviceRow->addWidget(device_, 1);
    auto* systemRow = new QHBoxLayout;
    systemRow->addWidget(LabelFor(system_, tr("Ports on this &system:"), pc));
    systemRow->addStretch();
    systemRow->addWidget(refresh_);
    auto* pcLayout = new QVBoxLayout(pc);
    pcLayout->addWidget(ports_);
    pcLayout->addLayout(deviceRow);
    pcLayout->addLayout(systemRow);
    pcLayout->addWidget(system_);
    return pc;
  }

  QGroupBox* BuildPlcBox() {
    auto* plc = TagControl(new QGroupBox(tr("PLC"), this), port_ctl::kPlcBox);
    single_ = TagControl(new QRadioButton(tr("Single"), plc), port_ctl::kSingle);
    redundancy_ = TagControl(new QRadioButton(tr("Redundancy"), plc), port_ctl::kRedundancy);
    auto* plcLayout = new QHBoxLayout(plc);
    plcLayout->addWidget(single_);
    plcLayout->addWidget(redundancy_);
    plcLayout->addStretch();
    return plc;
  }

  QDialogButtonBox* BuildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = TagControl(buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole), kOkButtonId);
    TagControl(buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole), kCancelButtonId);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &PortDialog::Store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
  }

  // Each COM name shows the device it opens; a name without a binding opens its default.
  void UpdatePortText(int i) {
    const QString& bound = pending_[size_t(i)];
    QString device = bound.isEmpty() ? DefaultDevice(i) : bound;
    ports_->setItemText(
        i, QString::fromStdString(PortChoiceText(FromRecordText(PortName(i)).toStdString(), device.toStdString())));
  }

  // Visible just while the field is empty, which is when the default applies.
  void UpdatePlaceholder() { device_->setPlaceholderText(DefaultDevice(shown_) + tr(" (default)")); }

  void ShowPort(int index) {
    if (index < 0) return;
    pending_[size_t(shown_)] = device_->text().trimmed();
    // Must change before setText: that emits textChanged, whose handler writes to the slot of
    // shown_. With the old index, the new port's device would overwrite the previous port's.
    shown_ = index;
    device_->setText(pending_[size_t(index)]);
    UpdatePlaceholder();
  }

  void TakeSystemPort(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    // Goes through textChanged like typing, so the pending entry and the port list follow.
    device_->setText(item->data(0, Qt::UserRole).toString());
  }

  void FillSystemPorts() {
    system_->clear();
    for (const SystemPort& port : ListSystemPorts()) {
      auto* item = new QTreeWidgetItem(system_);
      item->setText(0, QString::fromStdString(port.path));
      item->setText(1, QString::fromStdString(port.description));
      item->setText(2, QString::fromStdString(port.manufacturer));
      item->setText(3, QString::fromStdString(port.serialNumber));
      item->setData(0, Qt::UserRole, QString::fromStdString(port.path));
      if (port.path != port.location) item->setToolTip(0, QString::fromStdString(port.location));
    }
    // The first fill comes before the model's signals are connected.
    ShowEveryColumn();
  }

  // The table is as wide as its columns need, whenever rows come: a by-id path or
  // a description is read whole, without a scroll bar.
  void ShowEveryColumn() {
    const QFontMetrics metrics(system_->font());
    // The cell's padding on either side, as the style draws it.
    const int padding = 2 * (system_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, system_) + 4);
    int width = 0;
    for (int c = 0; c < system_->columnCount(); ++c) {
      // The wider of header and cells: with a style margin of 2 the padding is 2 * (2 + 4) = 12,
      // so a 150 pixel text needs 162.
      int column = system_->header()->sectionSizeHint(c);
      for (int i = 0; i < system_->topLevelItemCount(); ++i)
        column = std::max(column, metrics.horizontalAdvance(system_->topLevelItem(i)->text(c)) + padding);
      width += column;
    }
    // Leaves room for the vertical scroll bar, which would otherwise take its width from the
    // columns.
    width += 2 * system_->frameWidth() + system_->verticalScrollBar()->sizeHint().width();
    system_->setMinimumWidth(width);
  }

  // The bindings go first: if the profile cannot be written the dialog stays open
  // and says so, and the link keeps its old port and mode.
  void Store() {
    pending_[size_t(shown_)] = device_->text().trimmed();
    std::vector<PortBinding> changed;
    for (int i = 0; i < kPortCount; ++i)
      if (pending_[size_t(i)] != stored_[size_t(i)]) changed.push_back({i, pending_[size_t(i)].toStdString()});
    if (const ProfileWrite written = WritePortBindings(profile_, changed); !written) {
      QString text = tr("The device of %1 could not be saved in the profile file.")
                         .arg(FromRecordText(PortName(changed.front().portIndex)));
      if (!written.reason.empty()) text += "\n" + QString::fromStdString(written.reason);
      error_->setText(text);
      error_->show();
      return;
    }
    stored_ = pending_;
    // The device shown beside the name is the one the line opens: the bindings as
    // the dialog kept them, without reading the profile again.
    PortBindings kept{{}, unreadable_};
    for (int i = 0; i < kPortCount; ++i) kept.devices[size_t(i)] = pending_[size_t(i)].toStdString();
    link_.port = ChoosePort(PortName(ports_->currentIndex()), kept);
    link_.cpuMode = single_->isChecked() ? 0 : 1;
    accept();
  }

  LinkState& link_;
  Profile& profile_;
  std::array<QString, kPortCount> stored_;
  std::array<QString, kPortCount> pending_;
  std::string unreadable_;  // why the profile could not be read as the dialog opened
  int shown_ = 0;
  QPushButton* refresh_ = nullptr;
  QComboBox* ports_ = nullptr;
  QLineEdit* device_ = nullptr;
  QTreeWidget* system_ = nullptr;
  QLabel* error_ = nullptr;
  QRadioButton* single_ = nullptr;
  QRadioButton* redundancy_ = nullptr;
};

}  // namespace

std::string UserPortName(const std::string& location) {
  const std::string_view prefix = "\\\\.\\";
  return location.rfind(prefix, 0) == 0 ? location.substr(prefix.size()) : location;
}

std::string PortChoiceText(const std::string& name, const std::string& device) {
  const std::string shown = UserPortName(device);
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  return same(shown, name) ? name : name + "    " + device;
}

std::vector<SystemPort> ListSystemPorts(const std::string& byIdFolder) {
  QMap<QString, QString> byId;  // device node -> stable link
  QDir folder(QString::fromStdString(byIdFolder));
  for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    QString target = link.canonicalFilePath();
    if (!target.isEmpty() && !byId.contains(target)) byId.insert(target, link.absoluteFilePath());
  }
  std::vector<SystemPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    SystemPort port;
    QString location = info.systemLocation();
    QString canonical = QFileInfo(location).canonicalFilePath();
    port.location = location.toStdString();
    port.path = UserPortName(byId.value(canonical.isEmpty() ? location : canonical, location).toStdString());
    port.description = info.description().toStdString();
    port.manufacturer = info.manufacturer().toStdString();
    port.serialNumber = info.serialNumber().toStdString();
    ports.push_back(std::move(port));
  }
  return ports;
}

// The dialog keeps references to link and profile, which exec's blocking keeps within their
// lifetime. Accepted comes from Store after every changed binding was written.
bool RunPortDialog(QWidget* parent, LinkState& link, Profile& profile) {
  PortDialog dialog(parent, link, profile);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace orna
