#include "params/basic_params_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <cstring>

#include "checks/field_checks.h"
#include "support/dialog_driver.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Click;
using testing::Control;
using testing::FocusedAndSelected;
using testing::OnModal;
using testing::ScriptedMessages;
using testing::ShowActive;
using testing::Type;
using Texts = std::vector<std::string>;

class BasicParamsDialogTest : public testing::DialogTest {};

TEST_F(BasicParamsDialogTest, ListsFollowThePlcTypeAsTheUserPicks) {
  ProjectModel model;
  model.moduleKind = VORNA;
  model.basicParams.plcType = WQ_F;
  model.basicParams.hsLinkMode = 0;
  ScriptedMessages messages;
  BasicParamsDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "Basic Parameters");
  auto* plc = Control<QComboBox>(dialog, basic_ctl::kPlcType);
  auto* hs = Control<QComboBox>(dialog, basic_ctl::kHsLinkMode);
  auto* connection = Control<QLineEdit>(dialog, basic_ctl::kConnectionNo);
  EXPECT_EQ(Control<QComboBox>(dialog, basic_ctl::kMedia)->count(), 7);
  EXPECT_EQ(hs->currentText(), "Extended Mode(200 WORD)");
  EXPECT_TRUE(hs->isEnabled());
  EXPECT_EQ(connection->text(), "2");
  EXPECT_FALSE(connection->isEnabled());

  hs->setCurrentIndex(1);
  EXPECT_TRUE(connection->isEnabled());
  EXPECT_EQ(connection->text(), "2");

  plc->setCurrentIndex(WQ_E);
  EXPECT_EQ(hs->currentText(), "Basic Mode(200 WORD)");
  EXPECT_FALSE(hs->isEnabled());
  plc->setCurrentIndex(WQ_G);
  EXPECT_EQ(hs->currentIndex(), 0);
  EXPECT_FALSE(hs->isEnabled());
  EXPECT_TRUE(connection->isEnabled()) << "only WQ-F locks the connection number";
  plc->setCurrentIndex(WQ_F);
  EXPECT_TRUE(hs->isEnabled());
  EXPECT_FALSE(connection->isEnabled());

  Type(dialog, basic_ctl::kConnectionNo, "9");  // what the lock put there is stored, not what was typed before
  Click(dialog, kOkButtonId);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model.basicParams.connectionNo, 2);
  EXPECT_EQ(model.basicParams.hsLinkMode, 0);
  EXPECT_EQ(model.basicParams.plcType, WQ_F);
}

// A field the PLC type holds at another value than the file's says so beside it;
// Cancel keeps the file's value and OK stores the one said.
TEST_F(BasicParamsDialogTest, AValueTheRulesFixSaysSoBesideTheField) {
  struct Case {
    uint8_t plcType, hsLinkMode, connectionNo;
    int noteId;
    std::string note;  // empty: every note hidden
    uint8_t storedHs, storedConnection;
  };
  const Case cases[] = {
      {WQ_G, 1, 12, basic_ctl::kHsLinkModeNote,
       "The file holds Basic Mode(200 WORD); a WQ-G module uses Extended Mode(200 WORD): OK stores Extended Mode(200 "
       "WORD)",
       0, 12},
      {WQ_G, 0, 12, 0, "", 0, 12},
      {WQ_F, 0, 9, basic_ctl::kConnectionNoNote,
       "The file holds 9; a WQ-F module in Extended Mode(200 WORD) uses 2: OK stores 2", 0, 2},
      {WQ_F, 0, 2, 0, "", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    for (bool ok : {false, true}) {
      ProjectModel model;
      model.moduleKind = VORNA;
      model.basicParams.plcType = c.plcType;
      model.basicParams.hsLinkMode = c.hsLinkMode;
      model.basicParams.connectionNo = c.connectionNo;
      const BasicParams before = model.basicParams;
      ScriptedMessages messages;
      BasicParamsDialog dialog(nullptr, model, messages);
      ASSERT_TRUE(ShowActive(dialog));
      for (int id : {basic_ctl::kConnectionNoNote, basic_ctl::kHsLinkModeNote}) {
        auto* note = Control<QLabel>(dialog, id);
        EXPECT_EQ(note->isVisible(), id == c.noteId) << id;
        if (id == c.noteId) {
          EXPECT_EQ(note->text().toStdString(), c.note);
        }
      }
      Click(dialog, ok ? 1 : 2);
      if (!ok) {
        EXPECT_EQ(std::memcmp(&model.basicParams, &before, sizeof before), 0) << "Cancel changes nothing";
        continue;
      }
      EXPECT_EQ(model.basicParams.hsLinkMode, c.storedHs);
      EXPECT_EQ(model.basicParams.connectionNo, c.storedConnection);
    }
  }
  // The note follows the PLC type as the user picks it.
  ProjectModel model;
  model.moduleKind = VORNA;
  model.basicParams.plcType = WQ_F;
  model.basicParams.hsLinkMode = 1;
  ScriptedMessages messages;
  BasicParamsDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_FALSE(Control<QLabel>(dialog, basic_ctl::kHsLinkModeNote)->isVisible());
  Control<QComboBox>(dialog, basic_ctl::kPlcType)->setCurrentIndex(WQ_G);
  EXPECT_TRUE(Control<QLabel>(dialog, basic_ctl::kHsLinkModeNote)->isVisible());
  EXPECT_FALSE(Control<QComboBox>(dialog, basic_ctl::kHsLinkMode)->accessibleDescription().isEmpty());
  Control<QComboBox>(dialog, basic_ctl::kPlcType)->setCurrentIndex(TR_A);
  EXPECT_FALSE(Control<QLabel>(dialog, basic_ctl::kHsLinkModeNote)->isVisible())
      << "TR-A uses the basic mode the file holds";
}

// A field the dialog grays while it holds a value its check refuses neither blocks
// OK nor is stored: the standard module's DNS server (empty, no dotted quad), and a
// connection number typed out of range (0 to 16) before the HS link mode locked it.
TEST_F(BasicParamsDialogTest, AGrayedFieldHoldingABadValueNeitherBlocksOkNorIsStored) {
  struct Case {
    const char* label;
    ModuleKind kind;
    int field;
    std::function<void(BasicParamsDialog&)> grayIt;  // leaves the field grayed
    std::function<void(BasicParams&)> expected;      // the record after OK, from the one before
  };
  const Case cases[] = {
      {"the standard module's DNS server", ORNA, basic_ctl::kDnsServer, [](BasicParamsDialog&) {},
       [](BasicParams&) {}},
      {"a connection number out of range, then locked", VORNA, basic_ctl::kConnectionNo,
       [](BasicParamsDialog& d) {
         Type(d, basic_ctl::kConnectionNo, "17");
         EXPECT_EQ(Control<QLineEdit>(d, basic_ctl::kConnectionNo)->text(), "17");
         Control<QComboBox>(d, basic_ctl::kHsLinkMode)->setCurrentIndex(0);  // Extended: WQ-F locks it at 2
       },
       [](BasicParams& p) {
         p.connectionNo = 2;
         p.hsLinkMode = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ProjectModel model;
    model.moduleKind = c.kind;
    model.basicParams.plcType = WQ_F;
    model.basicParams.hsLinkMode = 1;  // Basic Mode: the connection number is free
    model.basicParams.connectionNo = 5;
    const uint8_t dns[4] = {192, 168, 0, 53};  // kept in the file, unused by the standard module
    std::memcpy(model.basicParams.dnsServer, dns, 4);
    BasicParams expected = model.basicParams;
    c.expected(expected);
    ScriptedMessages messages;
    BasicParamsDialog dialog(nullptr, model, messages);
    ASSERT_TRUE(ShowActive(dialog));
    c.grayIt(dialog);
    auto* field = Control<QLineEdit>(dialog, c.field);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(FieldChecks::Marked(field)) << "a grayed field is not marked";
    Click(dialog, kOkButtonId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
    EXPECT_EQ(std::memcmp(&model.basicParams, &expected, sizeof expected), 0)
        << "connection " << int(model.basicParams.connectionNo) << ", DNS " << int(model.basicParams.dnsServer[0]);
  }
}

TEST_F(BasicParamsDialogTest, AFailedOkShowsEveryMessageAndFocusesTheLast) {
  ProjectModel model;
  model.moduleKind = VORNA;
  const BasicParams before = model.basicParams;
  ScriptedMessages messages;
  BasicParamsDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(Control<QLineEdit>(dialog, basic_ctl::kSubnetMask)->text(), "255.255.255.0");
  EXPECT_EQ(Control<QLineEdit>(dialog, basic_ctl::kTtl)->text(), "50");

  Type(dialog, basic_ctl::kIpAddress, "1.2.3");
  Type(dialog, basic_ctl::kGateway, "1.2.x");
  EXPECT_EQ(Control<QLineEdit>(dialog, basic_ctl::kGateway)->text(), "1.2.") << "a dotted quad takes no letter";
  Type(dialog, basic_ctl::kTtl, "0");
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.FirstLines(), (Texts{"Editig Error : IP Address is invalid!", "Editig Error : Gateway is invalid!",
                                          "Editing Error : TTL must be an integer between 1 and 255."}));
  EXPECT_TRUE(FocusedAndSelected(dialog, basic_ctl::kTtl));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(0, std::memcmp(&model.basicParams, &before, sizeof before));
  EXPECT_FALSE(model.modified);

  messages.Clear();
  Type(dialog, basic_ctl::kIpAddress, "192.168.0.1");
  Type(dialog, basic_ctl::kGateway, "192.168.0.254");
  Type(dialog, basic_ctl::kTtl, "64");
  Click(dialog, kOkButtonId);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.basicParams.ipAddress[0], 192);
  EXPECT_EQ(model.basicParams.ipAddress[3], 1);
  EXPECT_EQ(model.basicParams.gateway[3], 254);
  EXPECT_EQ(model.basicParams.ttl, 64);
}

TEST_F(BasicParamsDialogTest, OrnaThroughTheModalEntryPoint) {
  ProjectModel model;
  model.moduleKind = ORNA;
  model.basicParams.dnsServer[0] = 9;
  model.basicParams.hsLinkMode = 1;
  ScriptedMessages messages;
  OnModal choose([](QDialog* d) {
    auto* media = Control<QComboBox>(d, basic_ctl::kMedia);
    EXPECT_EQ(media->count(), 2);
    EXPECT_EQ(media->currentText(), "10B-2/5");
    EXPECT_EQ(Control<QComboBox>(d, basic_ctl::kHsLinkMode)->count(), 0);
    EXPECT_EQ(Control<QLineEdit>(d, basic_ctl::kDnsServer)->text(), "");
    media->setCurrentIndex(1);
    Click(d, kOkButtonId);
  });
  EXPECT_TRUE(OpenBasicParams(nullptr, model, messages));
  EXPECT_TRUE(choose.ran());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(model.basicParams.media, 128);
  EXPECT_EQ(model.basicParams.dnsServer[0], 9);
  EXPECT_EQ(model.basicParams.hsLinkMode, 1);

  model.modified = false;
  OnModal cancel([](QDialog* d) {
    Type(d, basic_ctl::kStationNo, "1");
    Click(d, kCancelButtonId);
  });
  EXPECT_FALSE(OpenBasicParams(nullptr, model, messages));
  EXPECT_TRUE(cancel.ran());
  EXPECT_EQ(model.basicParams.stationNo, 0);
  EXPECT_FALSE(model.modified);
}

}  // namespace
}  // namespace orna
