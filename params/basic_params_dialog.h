// Dialog 500 "Basic Parameters": copies the controls to a BasicParamsForm and
// back, applies the PLC type rules as the lists change, and on OK checks and stores.
#pragma once

#include <QDialog>

#include "model/project.h"
#include "params/basic_params.h"
#include "platform/message_port.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace orna {

class FieldChecks;

class BasicParamsDialog : public QDialog {
  Q_OBJECT

 public:
  BasicParamsDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);
  ~BasicParamsDialog() override;

  BasicParamsForm Form() const;

 public slots:
  void accept() override;

 private:
  void SetForm(const BasicParamsForm& form);
  void ListChanged();
  // The notes of the fields a rule holds at another value than the record's.
  void ShowFixedFields(const BasicParamsForm& form);

  ProjectModel& model_;
  MessagePort& messages_;
  ModuleKind kind_;
  bool applying_ = false;
  QComboBox* plcType_ = nullptr;
  QComboBox* media_ = nullptr;
  QComboBox* hsLinkMode_ = nullptr;
  QLabel* connectionNoNote_ = nullptr;
  QLabel* hsLinkModeNote_ = nullptr;
  QLineEdit* ipAddress_ = nullptr;
  QLineEdit* subnetMask_ = nullptr;
  QLineEdit* gateway_ = nullptr;
  QLineEdit* dnsServer_ = nullptr;
  QLineEdit* stationNo_ = nullptr;
  QLineEdit* retryLimit_ = nullptr;
  QLineEdit* connectionNo_ = nullptr;
  QLineEdit* ttl_ = nullptr;
  QLineEdit* connectWaitTimeout_ = nullptr;
  QLineEdit* disconnectWaitTimeout_ = nullptr;
  QLineEdit* rxWaitTimeout_ = nullptr;
  FieldChecks* checks_ = nullptr;
};

// Runs dialog 500 modally on model.basicParams; true when stored (`modified` is then set).
bool OpenBasicParams(QWidget* parent, ProjectModel& model, MessagePort& messages);

}  // namespace orna
