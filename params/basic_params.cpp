#include "params/basic_params.h"

#include <optional>

#include "common/c_format.h"
#include "common/c_number.h"
#include "fields/dotted_quad.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr uint16_t kOrnaMediaTwistedPair = 128;  // "10B-T"
constexpr char kLockedConnectionNo = '2';

// One numeric field's rule. The member pointer picks the text out of whichever form is checked,
// and both bounds are inclusive.
struct RangeCheck {
  std::string BasicParamsForm::*field;
  int control;
  int textId;
  uint32_t low;
  uint32_t high;
  bool zeroAllowed;  // the Rx waiting time-out takes 0 besides its range
};

// In the order the checks run.
constexpr RangeCheck kRangeChecks[] = {
    {&BasicParamsForm::stationNo, basic_ctl::kStationNo, str::kStationNoOutOfRange, 0, 63, false},
    {&BasicParamsForm::retryLimit, basic_ctl::kRetryLimit, str::kRetryLimitOutOfRange, 0, 7, false},
    {&BasicParamsForm::connectWaitTimeout, basic_ctl::kConnectWaitTimeout, str::kConnectWaitTimeoutOutOfRange, 1, 320,
     false},
    {&BasicParamsForm::disconnectWaitTimeout, basic_ctl::kDisconnectWaitTimeout, str::kDisconnectWaitTimeoutOutOfRange,
     1, 320, false},
    {&BasicParamsForm::rxWaitTimeout, basic_ctl::kRxWaitTimeout, str::kRxWaitTimeoutOutOfRange, 7, 320, true},
    {&BasicParamsForm::ttl, basic_ctl::kTtl, str::kTtlOutOfRange, 1, 255, false},
    {&BasicParamsForm::connectionNo, basic_ctl::kConnectionNo, str::kConnectionNoOutOfRange, 0, 16, false},
};

// Unreadable text gives 0 and a larger number keeps its low 16 bits, 65541 becoming 5, so the
// range checks must have passed first.
uint16_t Number(const std::string& text) { return uint16_t(ReadDialogUnsigned(text).value_or(0)); }

// Parsed into a scratch copy first, so text that is no dotted quad leaves the stored address as it
// was.
void ParseInto(const std::string& text, uint8_t out[4]) {
  uint8_t scratch[4] = {};
  if (ParseDottedQuad(text, scratch))
    for (int i = 0; i < 4; ++i) out[i] = scratch[i];
}

}  // namespace

BasicParamsForm LoadBasicParamsForm(const BasicParams& p, ModuleKind kind) {
  BasicParamsForm form;
  form.ipAddress = FormatDottedQuad(p.ipAddress);
  form.subnetMask = FormatDottedQuad(p.subnetMask);
  form.gateway = FormatDottedQuad(p.gateway);
  form.stationNo = std::to_string(p.stationNo);
  form.retryLimit = std::to_string(p.retryLimit);
  form.connectWaitTimeout = std::to_string(p.connectWaitTimeout);
  form.disconnectWaitTimeout = std::to_string(p.disconnectWaitTimeout);
  form.rxWaitTimeout = std::to_string(p.rxWaitTimeout);
  form.ttl = std::to_string(p.ttl);
  form.connectionNo = std::to_string(p.connectionNo);
  if (kind == VORNA) {
    // A value the list does not hold (ORNA data) opens with no selection.
    form.media = p.media < kVornaMediaCount ? int(p.media) : -1;
    form.dnsServer = FormatDottedQuad(p.dnsServer);
    form.hsLinkMode = p.hsLinkMode <= 1 ? int(p.hsLinkMode) : -1;
  } else {
    // Any nonzero value selects entry 1, which is stored back as 128.
    form.media = p.media != 0 ? 1 : 0;
  }
  form.plcType = p.plcType <= TR_A ? int(p.plcType) : -1;
  // Comes last because it reads the PLC type and link mode set above and may replace the
  // connection number just loaded.
  ApplyPlcTypeRules(form, kind);
  return form;
}

// WQ_G and TR_B force link mode 0, WQ_E and TR_A force 1, and all four disable the choice; WQ_F
// leaves the mode as it is and enables it. With no PLC type selected (-1) the enabled state stays
// unchanged.
void ApplyPlcTypeRules(BasicParamsForm& form, ModuleKind kind) {
  bool hasList = kind == VORNA;
  switch (form.plcType) {
    case WQ_G:
    case TR_B:
      if (hasList) form.hsLinkMode = 0;
      form.hsLinkModeEnabled = false;
      break;
    case WQ_E:
    case TR_A:
      if (hasList) form.hsLinkMode = 1;
      form.hsLinkModeEnabled = false;
      break;
    case WQ_F:
      form.hsLinkModeEnabled = true;
      break;
    default:
      break;
  }
  // Without the list there is no mode to show, and -1 also keeps the lock below from applying.
  if (!hasList) form.hsLinkMode = -1;
  // Tested after the switch, on the mode it has settled. Mode 0 with WQ_F overwrites the
  // connection number with 2; leaving that pair enables the field again but does not bring the
  // earlier text back.
  if (form.hsLinkMode == 0 && form.plcType == WQ_F) {
    form.connectionNo.assign(1, kLockedConnectionNo);
    form.connectionNoEnabled = false;
  } else {
    form.connectionNoEnabled = true;
  }
}

namespace {

bool IsDottedQuad(const std::string& text) {
  uint8_t scratch[4];
  return ParseDottedQuad(text, scratch);
}

// Unreadable text fails. For the Rx waiting time-out 0 passes, 5 fails, and 7 to 320 pass.
bool Passes(const RangeCheck& c, const std::string& text) {
  std::optional<uint32_t> v = ReadDialogUnsigned(text);
  return v && ((*v >= c.low && *v <= c.high) || (c.zeroAllowed && *v == 0));
}

std::string RangeText(const RangeCheck& c) {
  return FormatC(LoadString(c.zeroAllowed ? str::kAllowedZeroOrNumbers : str::kAllowedNumbers), {c.low, c.high});
}

std::string DottedQuadText() { return std::string(LoadString(str::kAllowedDottedQuad)); }

}  // namespace

// The list has an entry for each field whatever the kind: four addresses, then the table's rows in
// order.
std::vector<FieldCheck> BasicParamsChecks(const BasicParamsForm& form, ModuleKind kind) {
  std::vector<FieldCheck> checks;
  const std::pair<const std::string*, int> quads[] = {{&form.ipAddress, basic_ctl::kIpAddress},
                                                      {&form.subnetMask, basic_ctl::kSubnetMask},
                                                      {&form.gateway, basic_ctl::kGateway},
                                                      {&form.dnsServer, basic_ctl::kDnsServer}};
  for (auto [text, control] : quads) {
    // Other kinds do not use the DNS server, so its entry counts as valid whatever its text.
    const bool checked = control != basic_ctl::kDnsServer || kind == VORNA;
    checks.push_back({control, DottedQuadText(), !checked || IsDottedQuad(*text), kDottedQuadCharacters});
  }
  for (const RangeCheck& c : kRangeChecks)
    checks.push_back({c.control, RangeText(c), Passes(c, form.*c.field), kDigits});
  return checks;
}

// Does not stop at the first failure: each bad field gets its own box, and the result is the
// control of the last one, or 0 when all pass. A bad IP address together with a TTL of 0 shows two
// boxes and returns the TTL control.
int ValidateBasicParams(const BasicParamsForm& form, ModuleKind kind, MessagePort& messages, Owner owner) {
  int focus = 0;
  auto quad = [&](const std::string& text, int control, int textId) {
    if (IsDottedQuad(text)) return;
    // The box's text names the field, not what it takes: that goes on a second line.
    const std::string allowed = FormatC(LoadString(str::kAllowedRange), {DottedQuadText()});
    ShowMessageById(messages, owner, textId, str::kOrnaEditor, BoxStyle::ERROR_OK, allowed);
    focus = control;
  };
  quad(form.ipAddress, basic_ctl::kIpAddress, str::kInvalidIpAddress);
  quad(form.subnetMask, basic_ctl::kSubnetMask, str::kInvalidSubnetMask);
  quad(form.gateway, basic_ctl::kGateway, str::kInvalidGateway);
  if (kind == VORNA) quad(form.dnsServer, basic_ctl::kDnsServer, str::kInvalidDnsServer);

  for (const RangeCheck& c : kRangeChecks) {
    if (Passes(c, form.*c.field)) continue;
    std::string text = FormatC(LoadString(c.textId), {int(c.low), int(c.high)});
    ShowMessageText(messages, owner, text, str::kOrnaEditor, BoxStyle::ERROR_OK);
    focus = c.control;
  }
  return focus;
}

void StoreBasicParams(const BasicParamsForm& form, ModuleKind kind, BasicParams& p) {
  if (form.plcType >= 0) p.plcType = uint8_t(form.plcType);
  ParseInto(form.ipAddress, p.ipAddress);
  ParseInto(form.subnetMask, p.subnetMask);
  ParseInto(form.gateway, p.gateway);
  p.stationNo = Number(form.stationNo);
  p.retryLimit = Number(form.retryLimit);
  p.connectWaitTimeout = Number(form.connectWaitTimeout);
  p.disconnectWaitTimeout = Number(form.disconnectWaitTimeout);
  p.rxWaitTimeout = Number(form.rxWaitTimeout);
  p.ttl = Number(form.ttl);
  p.connectionNo = Number(form.connectionNo);
  if (kind == VORNA) {
    if (form.media >= 0) p.media = uint16_t(form.media);
    ParseInto(form.dnsServer, p.dnsServer);
    // WQ-E shows the basic mode but runs the module in mode 0.
    if (form.plcType == WQ_E)
      p.hsLinkMode = 0;
    else if (form.hsLinkMode >= 0)
      p.hsLinkMode = uint8_t(form.hsLinkMode);
  } else if (form.media != (p.media != 0 ? 1 : 0)) {
    p.media = form.media == 1 ? kOrnaMediaTwistedPair : 0;
  }
}

std::vector<FixedField> FieldsFixedByRules(const BasicParamsForm& form, ModuleKind kind, const BasicParams& record) {
  BasicParams stored = record;
  StoreBasicParams(form, kind, stored);
  const std::string plcType = PlcTypeText(unsigned(form.plcType));
  std::vector<FixedField> fixed;
  if (kind == VORNA && !form.hsLinkModeEnabled && stored.hsLinkMode != record.hsLinkMode) {
    const std::string held = HsLinkModeText(record.hsLinkMode), used = HsLinkModeText(stored.hsLinkMode);
    fixed.push_back({basic_ctl::kHsLinkMode, FormatC(LoadString(str::kFixedByPlcType), {held, plcType, used, used})});
  }
  if (!form.connectionNoEnabled && stored.connectionNo != record.connectionNo) {
    const std::string held = std::to_string(record.connectionNo), used = std::to_string(stored.connectionNo);
    fixed.push_back({basic_ctl::kConnectionNo,
                     FormatC(LoadString(str::kFixedConnectionNo),
                             {held, plcType, HsLinkModeText(unsigned(form.hsLinkMode)), used, used})});
  }
  return fixed;
}

}  // namespace orna
