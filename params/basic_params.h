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

// Writes the form into the record; only after ValidateBasicParams returned 0.
void StoreBasicParams(const BasicParamsForm& form, ModuleKind kind, BasicParams& params);

}  // namespace orna
