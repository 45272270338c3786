#include "params/basic_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::ScriptedMessages;
using Texts = std::vector<std::string>;

BasicParams Sample() {
  BasicParams p;
  const uint8_t ip[4] = {192, 168, 0, 1}, dns[4] = {8, 8, 4, 4}, gw[4] = {192, 168, 0, 254};
  std::memcpy(p.ipAddress, ip, 4);
  std::memcpy(p.dnsServer, dns, 4);
  std::memcpy(p.gateway, gw, 4);
  p.stationNo = 5;
  p.media = 3;
  p.hsLinkMode = 0;
  p.plcType = WQ_F;
  return p;
}

TEST(BasicParamsForm, OpensPerModuleKind) {
  BasicParams p = Sample();
  BasicParamsForm v = LoadBasicParamsForm(p, VORNA);
  EXPECT_EQ(v.ipAddress, "192.168.0.1");
  EXPECT_EQ(v.subnetMask, "255.255.255.0");
  EXPECT_EQ(v.gateway, "192.168.0.254");
  EXPECT_EQ(v.dnsServer, "8.8.4.4");
  EXPECT_EQ(v.stationNo, "5");
  EXPECT_EQ(v.ttl, "50");
  EXPECT_EQ(v.rxWaitTimeout, "9");
  EXPECT_EQ(v.media, 3);
  EXPECT_EQ(v.plcType, WQ_F);
  EXPECT_EQ(v.hsLinkMode, 0);
  // Loading already applies the PLC type rules: the parameters hold 12, as the ORNA form below
  // shows, but the form opens with 2.
  EXPECT_EQ(v.connectionNo, "2") << "WQ-F in extended mode locks the connection number";
  EXPECT_FALSE(v.connectionNoEnabled);

  // The same parameters opened as ORNA: the DNS server is left blank and the link mode has no
  // selection (-1), whatever is stored. Without the extended mode the lock does not apply either,
  // so the stored 12 appears.
  BasicParamsForm o = LoadBasicParamsForm(p, ORNA);
  EXPECT_EQ(o.dnsServer, "");
  EXPECT_EQ(o.hsLinkMode, -1);
  EXPECT_EQ(o.media, 1) << "any non-zero media opens as 10B-T";
  EXPECT_EQ(o.connectionNo, "12");
  EXPECT_TRUE(o.connectionNoEnabled);
  p.media = 0;
  EXPECT_EQ(LoadBasicParamsForm(p, ORNA).media, 0);
  p.media = 128;
  EXPECT_EQ(LoadBasicParamsForm(p, VORNA).media, -1) << "ORNA media in a VORNA project: no selection";

  EXPECT_EQ(MediaEntries(VORNA).size(), 7u);
  EXPECT_EQ(MediaEntries(ORNA), (Texts{"10B-2/5", "10B-T"}));
  EXPECT_EQ(HsLinkModeEntries(VORNA), (Texts{"Extended Mode(200 WORD)", "Basic Mode(200 WORD)"}));
  EXPECT_TRUE(HsLinkModeEntries(ORNA).empty());
  EXPECT_EQ(PlcTypeEntries(), (Texts{"WQ-G", "WQ-F", "WQ-E", "TR-B", "TR-A"}));
}

// WQ_G and TR_B force link mode 0, WQ_E and TR_A force 1, and all four disable the list. WQ_F
// leaves the choice to the user and locks the connection number when the mode is 0. For ORNA the
// mode stays at -1 and nothing is locked, though the enabled flag still follows the PLC type.
TEST(BasicParamsForm, PlcTypeRules) {
  struct Case {
    ModuleKind kind;
    int plcType;
    int hsBefore;
    int hsAfter;
    bool hsEnabled;
    bool connectionLocked;
  } cases[] = {
      {VORNA, WQ_G, 1, 0, false, false}, {VORNA, TR_B, 1, 0, false, false},  {VORNA, WQ_E, 0, 1, false, false},
      {VORNA, TR_A, 0, 1, false, false}, {VORNA, WQ_F, 0, 0, true, true},    {VORNA, WQ_F, 1, 1, true, false},
      {ORNA, WQ_F, -1, -1, true, false}, {ORNA, WQ_G, -1, -1, false, false},
  };
  for (const Case& c : cases) {
    BasicParamsForm form;
    form.plcType = c.plcType;
    form.hsLinkMode = c.hsBefore;
    // A value other than 2, so that a lock, which overwrites it, can be told from a case that
    // leaves it alone.
    form.connectionNo = "7";
    ApplyPlcTypeRules(form, c.kind);
    EXPECT_EQ(form.hsLinkMode, c.hsAfter) << c.kind << "/" << c.plcType << "/" << c.hsBefore;
    EXPECT_EQ(form.hsLinkModeEnabled, c.hsEnabled) << c.kind << "/" << c.plcType << "/" << c.hsBefore;
    EXPECT_EQ(!form.connectionNoEnabled, c.connectionLocked) << c.kind << "/" << c.plcType << "/" << c.hsBefore;
    EXPECT_EQ(form.connectionNo, c.connectionLocked ? "2" : "7");
  }
}

TEST(BasicParamsForm, SwitchingToBasicModeUnlocksTheConnectionNumberWithTwoInIt) {
  BasicParamsForm form = LoadBasicParamsForm(Sample(), VORNA);
  ASSERT_FALSE(form.connectionNoEnabled);
  // The caller changes the mode in the form and then has to apply the rules again; the lock does
  // not follow the field by itself.
  form.hsLinkMode = 1;
  ApplyPlcTypeRules(form, VORNA);
  EXPECT_TRUE(form.connectionNoEnabled);
  EXPECT_EQ(form.connectionNo, "2");
}

// A row names its field by a pointer to member, so one test body serves all the text fields. The
// focus is the number of the control that must receive it.
struct FieldCase {
  std::string BasicParamsForm::*field;
  const char* text;
  int focus;  // 0 when the text passes
  const char* message;
};

// GoogleTest finds this by its name and argument type and uses it to print the row in a failure,
// in place of the raw bytes of the structure.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.text << "\" focus " << c.focus; }

class BasicParamsCheck : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BasicParamsCheck, OneField) {
  const FieldCase& c = GetParam();
  BasicParamsForm form = LoadBasicParamsForm(BasicParams{}, VORNA);
  // Just this field departs from a valid default form, so a message can come from no other field.
  form.*c.field = c.text;
  ScriptedMessages messages;
  EXPECT_EQ(ValidateBasicParams(form, VORNA, messages), c.focus);
  EXPECT_EQ(messages.FirstLines(), c.focus ? Texts{c.message} : Texts{});
  for (const auto& box : messages.shown) {
    EXPECT_EQ(box.caption, "Orna Editor");
    EXPECT_EQ(box.style, BoxStyle::ERROR_OK);
  }
}

const char kRx[] = "Editing Error : Rx Waiting Time-Out must be an integer between 7 and 320.";
const char kStation[] = "Editing Error : High Speed Station Number must be an integer between 0 and 63.";
const char kTtl[] = "Editing Error : TTL must be an integer between 1 and 255.";

INSTANTIATE_TEST_SUITE_P(
    Fields, BasicParamsCheck,
    ::testing::Values(
        FieldCase{&BasicParamsForm::rxWaitTimeout, "0", 0, ""}, FieldCase{&BasicParamsForm::rxWaitTimeout, "7", 0, ""},
        FieldCase{&BasicParamsForm::rxWaitTimeout, "320", 0, ""},
        FieldCase{&BasicParamsForm::rxWaitTimeout, "1", basic_ctl::kRxWaitTimeout, kRx},
        FieldCase{&BasicParamsForm::rxWaitTimeout, "6", basic_ctl::kRxWaitTimeout, kRx},
        FieldCase{&BasicParamsForm::rxWaitTimeout, "321", basic_ctl::kRxWaitTimeout, kRx},
        FieldCase{&BasicParamsForm::stationNo, "63", 0, ""},
        FieldCase{&BasicParamsForm::stationNo, "64", basic_ctl::kStationNo, kStation},
        FieldCase{&BasicParamsForm::stationNo, "", basic_ctl::kStationNo, kStation},
        FieldCase{&BasicParamsForm::stationNo, "-1", basic_ctl::kStationNo, kStation},
        FieldCase{&BasicParamsForm::stationNo, "1a", basic_ctl::kStationNo, kStation},
        FieldCase{&BasicParamsForm::stationNo, " 7", 0, ""},
        FieldCase{&BasicParamsForm::stationNo, "4294967296", basic_ctl::kStationNo, kStation},
        FieldCase{&BasicParamsForm::retryLimit, "8", basic_ctl::kRetryLimit,
                  "Editing Error : Retry Limit must be an integer between 0 and 7."},
        FieldCase{&BasicParamsForm::connectWaitTimeout, "0", basic_ctl::kConnectWaitTimeout,
                  "Editing Error : Connection Waiting Time-Out must be an integer between 1 and 320."},
        FieldCase{&BasicParamsForm::disconnectWaitTimeout, "321", basic_ctl::kDisconnectWaitTimeout,
                  "Editing Error : Disconnection Waiting Time-Out must be an integer between 1 and 320."},
        FieldCase{&BasicParamsForm::ttl, "0", basic_ctl::kTtl, kTtl}, FieldCase{&BasicParamsForm::ttl, "255", 0, ""},
        FieldCase{&BasicParamsForm::connectionNo, "17", basic_ctl::kConnectionNo,
                  "Editing Error : Connection number must be an integer between 0 and 16."},
        FieldCase{&BasicParamsForm::connectionNo, "0", 0, ""},
        FieldCase{&BasicParamsForm::ipAddress, "1.2.3", basic_ctl::kIpAddress, "Editig Error : IP Address is invalid!"},
        FieldCase{&BasicParamsForm::ipAddress, "0.0.0.0", 0, ""},
        FieldCase{&BasicParamsForm::subnetMask, "255.0.255.0", 0, ""},  // syntax only
        FieldCase{&BasicParamsForm::subnetMask, "255.255.255.256", basic_ctl::kSubnetMask,
                  "Editig Error : Subnet mask is invalid!"},
        FieldCase{&BasicParamsForm::gateway, "", basic_ctl::kGateway, "Editig Error : Gateway is invalid!"},
        FieldCase{&BasicParamsForm::dnsServer, "a.b.c.d", basic_ctl::kDnsServer,
                  "Editig Error : DNS Server is invalid!"}));

TEST(BasicParamsValidate, EveryCheckRunsAndTheFocusEndsOnTheLastFailure) {
  BasicParamsForm form = LoadBasicParamsForm(BasicParams{}, VORNA);
  form.ipAddress = "256.1.1.1";
  form.gateway = "1.2.3.x";
  form.ttl = "300";
  ScriptedMessages messages;
  EXPECT_EQ(ValidateBasicParams(form, VORNA, messages), basic_ctl::kTtl);
  EXPECT_EQ(messages.FirstLines(),
            (Texts{"Editig Error : IP Address is invalid!", "Editig Error : Gateway is invalid!", kTtl}));
}

// An ORNA form always loads with a blank DNS server, so checking that field would make every ORNA
// project fail on OK.
TEST(BasicParamsValidate, OrnaSkipsTheDnsServer) {
  BasicParamsForm form = LoadBasicParamsForm(BasicParams{}, ORNA);
  ASSERT_EQ(form.dnsServer, "");
  ScriptedMessages messages;
  EXPECT_EQ(ValidateBasicParams(form, ORNA, messages), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(BasicParamsStore, WritesEveryFieldAndTheKindRules) {
  BasicParams p;
  BasicParamsForm form = LoadBasicParamsForm(p, VORNA);
  form.ipAddress = "10.0.0.2";
  form.subnetMask = "255.255.0.0";
  form.gateway = "10.0.0.1";
  form.dnsServer = "10.0.0.3";
  form.stationNo = "63";
  form.retryLimit = "7";
  form.connectWaitTimeout = "320";
  form.disconnectWaitTimeout = "1";
  form.rxWaitTimeout = "0";
  form.ttl = "255";
  form.media = 6;
  form.plcType = WQ_F;
  form.hsLinkMode = 0;
  ApplyPlcTypeRules(form, VORNA);  // locks the connection number at 2: stored all the same
  StoreBasicParams(form, VORNA, p);
  // The four addresses in a row, four bytes each: IP address, subnet mask, gateway and DNS server,
  // compared below at offsets 0, 4, 8 and 12.
  const uint8_t expect[] = {10, 0, 0, 2, 255, 255, 0, 0, 10, 0, 0, 1, 10, 0, 0, 3};
  EXPECT_EQ(0, std::memcmp(p.ipAddress, expect, 4));
  EXPECT_EQ(0, std::memcmp(p.subnetMask, expect + 4, 4));
  EXPECT_EQ(0, std::memcmp(p.gateway, expect + 8, 4));
  EXPECT_EQ(0, std::memcmp(p.dnsServer, expect + 12, 4));
  EXPECT_EQ(p.stationNo, 63);
  EXPECT_EQ(p.retryLimit, 7);
  // The upper limit of 320 does not fit in one byte, so this also shows that the field is wide
  // enough.
  EXPECT_EQ(p.connectWaitTimeout, 320);
  EXPECT_EQ(p.disconnectWaitTimeout, 1);
  EXPECT_EQ(p.rxWaitTimeout, 0);
  EXPECT_EQ(p.ttl, 255);
  EXPECT_EQ(p.connectionNo, 2);
  EXPECT_EQ(p.media, 6);
  EXPECT_EQ(p.plcType, WQ_F);
  EXPECT_EQ(p.hsLinkMode, 0);
}

// What is stored is not always what the list shows. For WQ_E the form holds 1 but 0 is stored,
// while TR_A holds 1 and stores 1.
TEST(BasicParamsStore, HsLinkModePerPlcType) {
  struct Case {
    int plcType;
    uint8_t stored;
  } cases[] = {{WQ_G, 0}, {WQ_E, 0}, {TR_B, 0}, {TR_A, 1}};
  for (const Case& c : cases) {
    BasicParams p;
    p.plcType = uint8_t(c.plcType);
    BasicParamsForm form = LoadBasicParamsForm(p, VORNA);
    EXPECT_FALSE(form.hsLinkModeEnabled);
    StoreBasicParams(form, VORNA, p);
    EXPECT_EQ(p.hsLinkMode, c.stored) << c.plcType;
  }
  // The other half of the WQ_E case: the rules set the form to 1, so the 0 stored above does not
  // come from the form.
  BasicParams p;
  BasicParamsForm form = LoadBasicParamsForm(p, VORNA);
  form.plcType = WQ_E;
  ApplyPlcTypeRules(form, VORNA);
  EXPECT_EQ(form.hsLinkMode, 1) << "the list shows the basic mode";
}

TEST(BasicParamsStore, OrnaMediaAndKeptVornaFields) {
  BasicParams p = Sample();
  p.hsLinkMode = 1;
  p.media = 0;
  BasicParamsForm form = LoadBasicParamsForm(p, ORNA);
  form.media = 1;
  StoreBasicParams(form, ORNA, p);
  EXPECT_EQ(p.media, 128);
  EXPECT_EQ(p.dnsServer[0], 8) << "ORNA keeps the DNS server a file gave";
  EXPECT_EQ(p.hsLinkMode, 1);
  form.media = 0;
  StoreBasicParams(form, ORNA, p);
  EXPECT_EQ(p.media, 0);
}

// A list that opens without a selection, or ORNA's media list left where it
// opened, stores what the file held: an OK the user made no choice in changes no byte.
TEST(BasicParamsStore, AListLeftAsItOpenedKeepsTheFilesValue) {
  struct Case {
    ModuleKind kind;
    uint16_t media;
    uint8_t plcType, hsLinkMode;
  };
  for (const Case& c : {Case{VORNA, 128, WQ_F, 1}, Case{VORNA, 3, 9, 1}, Case{VORNA, 2, WQ_F, 7}, Case{ORNA, 5, WQ_G, 1},
                        Case{ORNA, 0xFFFF, 200, 0}}) {
    BasicParams p;
    p.media = c.media;
    p.plcType = c.plcType;
    p.hsLinkMode = c.hsLinkMode;
    const BasicParams before = p;
    BasicParamsForm form = LoadBasicParamsForm(p, c.kind);
    ScriptedMessages messages;
    ASSERT_EQ(ValidateBasicParams(form, c.kind, messages), 0);
    StoreBasicParams(form, c.kind, p);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << c.media << " " << int(c.plcType);
  }
}

}  // namespace
}  // namespace orna
