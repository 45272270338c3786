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
  // Only emailSettings is handed to StoreMailSettings, so the modified flag stays clear and the
  // tests can watch it from the start.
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
    // Controls 1109 to 1111 show this event: its check box, address 4 and message 5.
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
  EXPECT_TRUE(Control<QCheckBox>(&dialog, mail_ctl::kUseEmail)->isChecked());
  EXPECT_EQ(Text(&dialog, mail_ctl::kUserName), "Ann");
  EXPECT_EQ(Text(&dialog, mail_ctl::kMailAddress), "ann@example.org");
  EXPECT_EQ(Text(&dialog, mail_ctl::kPop3Server), "192.168.0.1");
  EXPECT_EQ(Text(&dialog, mail_ctl::kPassword), "secret");
  EXPECT_EQ(Text(&dialog, mail_ctl::kEventScanTime), "30");
  EXPECT_FALSE(Control<QCheckBox>(&dialog, mail_ctl::kRunToStopCheck)->isChecked());
  EXPECT_EQ(Text(&dialog, mail_ctl::kRunToStopAddress), "");
  EXPECT_TRUE(Control<QCheckBox>(&dialog, mail_ctl::kStopToRunCheck)->isChecked());
  EXPECT_EQ(Text(&dialog, mail_ctl::kStopToRunAddress), "4");
  EXPECT_EQ(Text(&dialog, mail_ctl::kStopToRunMessage), "5");
  EXPECT_EQ(Control<QLineEdit>(&dialog, mail_ctl::kPassword)->echoMode(), QLineEdit::Password);
  for (int id :
       {mail_ctl::kUserName, mail_ctl::kMailAddress, mail_ctl::kPop3Server, mail_ctl::kSmtpServer, mail_ctl::kUserId,
        mail_ctl::kReadInterval, mail_ctl::kEventScanTime, mail_ctl::kStopToRunAddress, mail_ctl::kStopToRunMessage,
        mail_ctl::kRunToStopAddress, mail_ctl::kRunToStopMessage, mail_ctl::kErrorAddress, mail_ctl::kErrorMessage})
    EXPECT_EQ(Control<QLineEdit>(&dialog, id)->echoMode(), QLineEdit::Normal) << "control " << id;
}

TEST_F(SettingsDialogTest, ARefusedFieldKeepsTheDialogOpenWithItsTextSelected) {
  struct Case {
    int control;
    const char* text;
    int textId;
  };
  for (const Case& c : {Case{mail_ctl::kEventScanTime, "29", str::kInvalidScanTime},
                        Case{mail_ctl::kStopToRunMessage, "5x", str::kInvalidStopToRunMessage},
                        Case{mail_ctl::kPop3Server, "1.2.3", str::kInvalidPop3Server}}) {
    ProjectModel before = model;
    messages.Clear();
    MailSettingsDialog dialog(nullptr, model, messages);
    dialog.show();
    SetEditText(&dialog, c.control, c.text);
    testing::Click(&dialog, kOkButtonId);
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
  Control<QCheckBox>(&dialog, mail_ctl::kStopToRunCheck)->setChecked(false);
  SetEditText(&dialog, mail_ctl::kStopToRunAddress, "garbage");
  Control<QCheckBox>(&dialog, mail_ctl::kErrorCheck)->setChecked(true);
  SetEditText(&dialog, mail_ctl::kErrorAddress, "7");
  SetEditText(&dialog, mail_ctl::kErrorMessage, "65539");
  testing::Click(&dialog, kOkButtonId);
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
    OnModal step(mail_ctl::kSettingsDialog, [&](QDialog* d) {
      SetEditText(d, mail_ctl::kUserName, "Bob");
      testing::Click(d, c.button);
    });
    EXPECT_EQ(OpenMailSettings(nullptr, model, messages), c.changed);
    EXPECT_TRUE(step.ran());
    EXPECT_EQ(model.modified, c.changed);
    EXPECT_STREQ(model.emailSettings.userName, c.changed ? "\"Bob\"" : "\"Ann\"");
  }
  // An earlier unsaved change stays marked after a Cancel.
  model.modified = true;
  OnModal cancel(mail_ctl::kSettingsDialog, [](QDialog* d) { testing::Click(d, kCancelButtonId); });
  EXPECT_FALSE(OpenMailSettings(nullptr, model, messages));
  EXPECT_TRUE(model.modified);
}

}  // namespace
}  // namespace orna
