#include "params/basic_params_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "checks/field_checks.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// The parser reads 15 characters of a dotted quad; the edit shows no more than it reads.
constexpr int kDottedQuadLimit = 15;
// Numbers are read as unsigned 32-bit values: up to ten digits.
constexpr int kNumberShown = 10;

// The entries keep their order, so a selection index in the form is a position in this vector.
QComboBox* NewList(QWidget* parent, int id, const std::vector<std::string>& entries) {
  auto* list = new QComboBox(parent);
  TagControl(list, id);
  for (const std::string& e : entries) list->addItem(QString::fromStdString(e));
  return list;
}

// The default of 32767 is QLineEdit's own limit, so number edits take more than the ten characters
// they show. The validator is a child of the edit and is deleted with it.
QLineEdit* NewEdit(QWidget* parent, int id, int limit = 32767) {
  auto* edit = new QLineEdit(parent);
  TagControl(edit, id);
  edit->setMaxLength(limit);
  edit->setValidator(new SingleByteValidator(false, edit));
  return edit;
}

// A note in the field column under the row just added, hidden while empty. It
// stays a sibling of the field, so that the field keeps its label.
QLabel* AddNoteRow(QWidget* parent, QFormLayout* form, int noteId) {
  auto* note = TagControl(new QLabel(parent), noteId);
  note->setWordWrap(true);
  note->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note->hide();
  form->setWidget(form->rowCount(), QFormLayout::FieldRole, note);
  return note;
}

}  // namespace

BasicParamsDialog::BasicParamsDialog(QWidget* parent, ProjectModel& model, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages), kind_(model.moduleKind) {
  setWindowTitle(tr("Basic Parameters"));
  plcType_ = NewList(this, basic_ctl::kPlcType, PlcTypeEntries());
  ipAddress_ = NewEdit(this, basic_ctl::kIpAddress, kDottedQuadLimit);
  subnetMask_ = NewEdit(this, basic_ctl::kSubnetMask, kDottedQuadLimit);
  gateway_ = NewEdit(this, basic_ctl::kGateway, kDottedQuadLimit);
  dnsServer_ = NewEdit(this, basic_ctl::kDnsServer, kDottedQuadLimit);
  stationNo_ = NewEdit(this, basic_ctl::kStationNo);
  retryLimit_ = NewEdit(this, basic_ctl::kRetryLimit);
  connectionNo_ = NewEdit(this, basic_ctl::kConnectionNo);
  ttl_ = NewEdit(this, basic_ctl::kTtl);
  connectWaitTimeout_ = NewEdit(this, basic_ctl::kConnectWaitTimeout);
  disconnectWaitTimeout_ = NewEdit(this, basic_ctl::kDisconnectWaitTimeout);
  rxWaitTimeout_ = NewEdit(this, basic_ctl::kRxWaitTimeout);
  media_ = NewList(this, basic_ctl::kMedia, MediaEntries(kind_));
  hsLinkMode_ = NewList(this, basic_ctl::kHsLinkMode, HsLinkModeEntries(kind_));
  // The standard module has no DNS server setting: what would be typed there is never stored.
  dnsServer_->setEnabled(kind_ == VORNA);
  for (QLineEdit* quad : {ipAddress_, subnetMask_, gateway_, dnsServer_}) ShowCharacters(quad, kDottedQuadLimit);
  for (QLineEdit* number :
       {stationNo_, retryLimit_, connectionNo_, ttl_, connectWaitTimeout_, disconnectWaitTimeout_, rxWaitTimeout_})
    ShowCharacters(number, kNumberShown);

  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  AddLabeledRow(form, tr("PLC Type"), plcType_);
  AddLabeledRow(form, tr("IP Address"), ipAddress_);
  AddLabeledRow(form, tr("Subnet Mask"), subnetMask_);
  AddLabeledRow(form, tr("Gateway"), gateway_);
  AddLabeledRow(form, tr("DNS Server"), dnsServer_);
  AddLabeledRow(form, tr("HS Station No"), stationNo_);
  AddLabeledRow(form, tr("Retry Limit"), retryLimit_);
  AddLabeledRow(form, tr("Connection No"), connectionNo_);
  connectionNoNote_ = AddNoteRow(this, form, basic_ctl::kConnectionNoNote);
  AddLabeledRow(form, tr("TTL"), ttl_);
  AddLabeledRow(form, tr("Connection Waiting Time-Out"), connectWaitTimeout_);
  AddLabeledRow(form, tr("Disconnection Waiting Time-Out"), disconnectWaitTimeout_);
  AddLabeledRow(form, tr("Rx Waiting Time-Out"), rxWaitTimeout_);
  AddLabeledRow(form, tr("Media"), media_);
  AddLabeledRow(form, tr("HS Link Mode"), hsLinkMode_);
  hsLinkModeNote_ = AddNoteRow(this, form, basic_ctl::kHsLinkModeNote);
  top->addLayout(form);
  QDialogButtonBox* buttons = MakeOkCancelButtons(this);
  top->addWidget(buttons);

  SetForm(LoadBasicParamsForm(model_.basicParams, kind_));
  checks_ = new FieldChecks(this, [this] { return BasicParamsChecks(Form(), kind_); });
  connect(plcType_, &QComboBox::currentIndexChanged, this, &BasicParamsDialog::ListChanged);
  connect(hsLinkMode_, &QComboBox::currentIndexChanged, this, &BasicParamsDialog::ListChanged);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// Reads the controls as they stand, without checking. A list without a selection gives -1. The
// enabled states are read back as well, so that the rules and the validation know which controls
// are locked.
BasicParamsForm BasicParamsDialog::Form() const {
  BasicParamsForm f;
  f.plcType = plcType_->currentIndex();
  f.ipAddress = ToRecordText(ipAddress_->text());
  f.subnetMask = ToRecordText(subnetMask_->text());
  f.gateway = ToRecordText(gateway_->text());
  f.dnsServer = ToRecordText(dnsServer_->text());
  f.stationNo = ToRecordText(stationNo_->text());
  f.retryLimit = ToRecordText(retryLimit_->text());
  f.connectionNo = ToRecordText(connectionNo_->text());
  f.ttl = ToRecordText(ttl_->text());
  f.connectWaitTimeout = ToRecordText(connectWaitTimeout_->text());
  f.disconnectWaitTimeout = ToRecordText(disconnectWaitTimeout_->text());
  f.rxWaitTimeout = ToRecordText(rxWaitTimeout_->text());
  f.media = media_->currentIndex();
  f.hsLinkMode = hsLinkMode_->currentIndex();
  f.hsLinkModeEnabled = hsLinkMode_->isEnabled();
  f.connectionNoEnabled = connectionNo_->isEnabled();
  return f;
}

void BasicParamsDialog::SetForm(const BasicParamsForm& f) {
  applying_ = true;
  plcType_->setCurrentIndex(f.plcType);
  ipAddress_->setText(FromRecordText(f.ipAddress));
  subnetMask_->setText(FromRecordText(f.subnetMask));
  gateway_->setText(FromRecordText(f.gateway));
  dnsServer_->setText(FromRecordText(f.dnsServer));
  stationNo_->setText(FromRecordText(f.stationNo));
  retryLimit_->setText(FromRecordText(f.retryLimit));
  connectionNo_->setText(FromRecordText(f.connectionNo));
  ttl_->setText(FromRecordText(f.ttl));
  connectWaitTimeout_->setText(FromRecordText(f.connectWaitTimeout));
  disconnectWaitTimeout_->setText(FromRecordText(f.disconnectWaitTimeout));
  rxWaitTimeout_->setText(FromRecordText(f.rxWaitTimeout));
  media_->setCurrentIndex(f.media);
  hsLinkMode_->setCurrentIndex(f.hsLinkMode);
  hsLinkMode_->setEnabled(f.hsLinkModeEnabled);
  connectionNo_->setEnabled(f.connectionNoEnabled);
  ShowFixedFields(f);
  applying_ = false;
}

void BasicParamsDialog::ShowFixedFields(const BasicParamsForm& form) {
  const std::vector<FixedField> fixed = FieldsFixedByRules(form, kind_, model_.basicParams);
  for (auto [control, field, note] : {std::tuple{basic_ctl::kConnectionNo, static_cast<QWidget*>(connectionNo_),
                                                 connectionNoNote_},
                                      std::tuple{basic_ctl::kHsLinkMode, static_cast<QWidget*>(hsLinkMode_),
                                                 hsLinkModeNote_}}) {
    QString text;
    for (const FixedField& f : fixed)
      if (f.control == control) text = FromRecordText(f.note);
    note->setText(text);
    note->setVisible(!text.isEmpty());
    // A grayed field takes no focus: the screen reader reads the note with it all the same.
    field->setAccessibleDescription(text);
  }
}

// The list already holds its new index here, so Form() sees the user's choice. The rules work on
// the copy, and SetForm then writes back all the controls, including those the rules left alone.
void BasicParamsDialog::ListChanged() {
  if (applying_) return;
  BasicParamsForm f = Form();
  ApplyPlcTypeRules(f, kind_);
  SetForm(f);
}

void BasicParamsDialog::accept() {
  BasicParamsForm f = Form();
  if (int focus = ValidateBasicParams(f, kind_, messages_, this)) {
    FocusControl(this, focus);
    return;
  }
  StoreBasicParams(f, kind_, model_.basicParams);
  model_.modified = true;
  model_.paramsNotFromFile = false;  // the user has seen them and taken them
  QDialog::accept();
}

// Blocks until the dialog closes. Cancel never reaches accept(), so both the record and the
// modified flag stay as they were.
bool OpenBasicParams(QWidget* parent, ProjectModel& model, MessagePort& messages) {
  BasicParamsDialog dialog(parent, model, messages);
  return dialog.exec() == QDialog::Accepted;
}

// Stops the checks while the dialog is still whole: their function calls Form(), which needs the
// edits that the base class destructors delete.
BasicParamsDialog::~BasicParamsDialog() {
  if (checks_) checks_->Stop();
}

}  // namespace orna
