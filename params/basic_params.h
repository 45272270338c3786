// The values of dialog 500 "Basic Parameters", their lists, the rules that tie
// the HS link mode and the connection number to the PLC type, every range check,
// and the store into BasicParams.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checks/field_check.h"
#include "fields/module_fields.h"
#include "model/records.h"
#include "platform/message_port.h"

namespace orna {

// Control ids of dialog 500.
namespace basic_ctl {
inline constexpr int kIpAddress = 501;
inline constexpr int kSubnetMask = 502;
inline constexpr int kGateway = 503;
inline constexpr int kStationNo = 504;
inline constexpr int kRetryLimit = 505;
inline constexpr int kConnectWaitTimeout = 506;
inline constexpr int kDisconnectWaitTimeout = 507;
inline constexpr int kRxWaitTimeout = 508;
inline constexpr int kTtl = 509;
inline constexpr int kConnectionNo = 510;
inline constexpr int kMedia = 511;
inline constexpr int kDnsServer = 512;
inline constexpr int kHsLinkMode = 513;
inline constexpr int kPlcType = 514;
// The notes under a field that a rule holds at another value than the file's.
inline constexpr int kConnectionNoNote = 530;
inline constexpr int kHsLinkModeNote = 531;
}  // namespace basic_ctl

// List selections are indexes, -1 for none.
struct BasicParamsForm {
  int plcType = -1;
  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
  std::string dnsServer;
  std::string stationNo;
  std::string retryLimit;
  std::string connectionNo;
  std::string ttl;
  std::string connectWaitTimeout;
  std::string disconnectWaitTimeout;
  std::string rxWaitTimeout;
  int media = -1;
  int hsLinkMode = -1;
  bool hsLinkModeEnabled = true;
  bool connectionNoEnabled = true;
};

// The form as the dialog opens on the record, with the PLC type rules applied.
BasicParamsForm LoadBasicParamsForm(const BasicParams& params, ModuleKind kind);

// From the PLC type and the HS link mode selection: the HS list's selection and
// whether it is enabled, and the connection number locked at 2 or free.
void ApplyPlcTypeRules(BasicParamsForm& form, ModuleKind kind);

// What each typed field allows and whether its text passes, for the checks while typing.
std::vector<FieldCheck> BasicParamsChecks(const BasicParamsForm& form, ModuleKind kind);

// Every check runs and shows its message; 0, or the last failing control.
int ValidateBasicParams(const BasicParamsForm& form, ModuleKind kind, MessagePort& messages, Owner owner = nullptr);

// Writes the form into the record; only after ValidateBasicParams returned 0. A
// list left without a selection (the record's value is not in it) keeps the
// record's value, and so does ORNA's media list left where it opened.
void StoreBasicParams(const BasicParamsForm& form, ModuleKind kind, BasicParams& params);

// A field that a rule of the dialog holds (grayed by the PLC type) while the
// value it would store is not the one the record holds: the note says so beside it.
struct FixedField {
  int control = 0;
  std::string note;  // "The file holds Basic Mode(200 WORD); a WQ-G module uses ...: OK stores ..."
};
// Every such field of the form as it stands, against the record the dialog opened on.
std::vector<FixedField> FieldsFixedByRules(const BasicParamsForm& form, ModuleKind kind, const BasicParams& record);

}  // namespace orna
