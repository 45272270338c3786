#include <QCheckBox>
#include <QLineEdit>

#include "mail/mail_dialogs.h"
#include "mail/mail_settings.h"
#include "mail/mail_settings_dialog.h"
#include "res/strings.h"
#include "support/dialog_driver.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Control;
using testing::OnModal;
using testing::ScriptedMessages;
using testing::SetEditText;
using testing::Text;

class SettingsDialogTest : public testing::DialogTest {
 protected:
  SettingsDialogTest() {
    model.moduleKind = VORNA;
    MailSettingsForm f;
    f.useEmail = true;
    f.userName = "Ann";
    f.mailAddress = "ann@example.org";
    f.pop3Server = "192.168.0.1";
    f.smtpServer = "192.168.0.2";
    f.userId = "ann";
    f.password = "secret";
    f.readInterval = "10";
    f.eventScanTime = "30";
    f.events[1] = {true, "4", "5"};
    StoreMailSettings(f, model.emailSettings);
  }
  ProjectModel model;
  ScriptedMessages messages;
};

TEST_F(SettingsDialogTest, ShowsTheSettingsWithOnlyThePasswordMasked) {
  MailSettingsDialog dialog(nullptr, model, messages);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "E-Mail");
  EXPECT_TRUE(Control<QCheckBox>(&dialog, 1118)->isChecked());
  EXPECT_EQ(Text(&dialog, 1101), "Ann");
  EXPECT_EQ(Text(&dialog, 1102), "ann@example.org");
  EXPECT_EQ(Text(&dialog, 1103), "192.168.0.1");
  EXPECT_EQ(Text(&dialog, 1106), "secret");
  EXPECT_EQ(Text(&dialog, 1108), "30");
  EXPECT_FALSE(Control<QCheckBox>(&dialog, 1112)->isChecked());
  EXPECT_EQ(Text(&dialog, 1113), "");
  EXPECT_TRUE(Control<QCheckBox>(&dialog, 1109)->isChecked());
  EXPECT_EQ(Text(&dialog, 1110), "4");
  EXPECT_EQ(Text(&dialog, 1111), "5");
  EXPECT_EQ(Control<QLineEdit>(&dialog, 1106)->echoMode(), QLineEdit::Password);
  for (int id : {1101, 1102, 1103, 1104, 1105, 1107, 1108, 1110, 1111, 1113, 1114, 1116, 1117})
    EXPECT_EQ(Control<QLineEdit>(&dialog, id)->echoMode(), QLineEdit::Normal) << "control " << id;
}

TEST_F(SettingsDialogTest, ARefusedFieldKeepsTheDialogOpenWithItsTextSelected) {
  struct Case {
    int control;
    const char* text;
    int textId;
  };
  for (const Case& c : {Case{1108, "29", str::kInvalidScanTime}, Case{1111, "5x", str::kInvalidStopToRunMessage}, Case{1103, "1.2.3", str::kInvalidPop3Server}}) {
    ProjectModel before = model;
    messages.Clear();
    MailSettingsDialog dialog(nullptr, model, messages);
    dialog.show();
    SetEditText(&dialog, c.control, c.text);
    testing::Click(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible()) << c.control;
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.FirstLines()[0], LoadString(c.textId));
    EXPECT_EQ(messages.shown[0].owner, static_cast<void*>(&dialog));
    auto* edit = Control<QLineEdit>(&dialog, c.control);
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), c.text);
    EXPECT_FALSE(model.modified);
    EXPECT_EQ(model.emailSettings.eventMessage[1], before.emailSettings.eventMessage[1]);
    EXPECT_EQ(model.emailSettings.eventScanTime, before.emailSettings.eventScanTime);
  }
}

TEST_F(SettingsDialogTest, OkStoresTheEventsFromTheCheckBoxes) {
  MailSettingsDialog dialog(nullptr, model, messages);
  dialog.show();
  Control<QCheckBox>(&dialog, 1109)->setChecked(false);
  SetEditText(&dialog, 1110, "garbage");
  Control<QCheckBox>(&dialog, 1115)->setChecked(true);
  SetEditText(&dialog, 1116, "7");
  SetEditText(&dialog, 1117, "65539");
  testing::Click(&dialog, 1);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.emailSettings.eventFlags, kEventError);
  EXPECT_EQ(model.emailSettings.eventAddress[1], 4);  // unchecked: kept
  EXPECT_EQ(model.emailSettings.eventAddress[2], 7);
  EXPECT_EQ(model.emailSettings.eventMessage[2], 3);
}

TEST_F(SettingsDialogTest, EntryPointTellsWhetherTheProjectChanged) {
  struct Case {
    int button;
    bool changed;
  };
  for (const Case& c : {Case{2, false}, Case{1, true}}) {
    model.modified = false;
    OnModal step(1100, [&](QDialog* d) {
      SetEditText(d, 1101, "Bob");
      testing::Click(d, c.button);
    });
    EXPECT_EQ(OpenMailSettings(nullptr, model, messages), c.changed);
    EXPECT_TRUE(step.ran());
    EXPECT_EQ(model.modified, c.changed);
    EXPECT_STREQ(model.emailSettings.userName, c.changed ? "\"Bob\"" : "\"Ann\"");
  }
  // An earlier unsaved change stays marked after a Cancel.
  model.modified = true;
  OnModal cancel(1100, [](QDialog* d) { testing::Click(d, 2); });
  EXPECT_FALSE(OpenMailSettings(nullptr, model, messages));
  EXPECT_TRUE(model.modified);
}

}  // namespace
}  // namespace orna
