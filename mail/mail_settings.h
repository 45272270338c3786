// The e-mail settings form (dialog 1100): loading it from the settings record,
// its checks in their fixed order, storing it, and the check of the event
// messages that runs before a write to the module.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "checks/field_check.h"
#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

namespace mail_ctl {
inline constexpr int kSettingsDialog = 1100;
inline constexpr int kUserName = 1101;
inline constexpr int kMailAddress = 1102;
inline constexpr int kPop3Server = 1103;
inline constexpr int kSmtpServer = 1104;
inline constexpr int kUserId = 1105;
inline constexpr int kPassword = 1106;
inline constexpr int kReadInterval = 1107;
inline constexpr int kEventScanTime = 1108;
inline constexpr int kStopToRunCheck = 1109;
inline constexpr int kStopToRunAddress = 1110;
inline constexpr int kStopToRunMessage = 1111;
inline constexpr int kRunToStopCheck = 1112;
inline constexpr int kRunToStopAddress = 1113;
inline constexpr int kRunToStopMessage = 1114;
inline constexpr int kErrorCheck = 1115;
inline constexpr int kErrorAddress = 1116;
inline constexpr int kErrorMessage = 1117;
inline constexpr int kUseEmail = 1118;
}  // namespace mail_ctl

// The three PLC events, in the order of their flag bits and of every check.
enum MailEvent { EVENT_RUN_TO_STOP = 0, EVENT_STOP_TO_RUN = 1, EVENT_ERROR = 2 };
inline constexpr int kMailEvents = 3;

struct MailEventControls {
  int check;    // the event's check box
  int address;  // its address edit
  int message;  // its message edit
  const char* name;
};
inline constexpr std::array<MailEventControls, kMailEvents> kEventControls = {{
    {mail_ctl::kRunToStopCheck, mail_ctl::kRunToStopAddress, mail_ctl::kRunToStopMessage, "RUN=>STOP"},
    {mail_ctl::kStopToRunCheck, mail_ctl::kStopToRunAddress, mail_ctl::kStopToRunMessage, "STOP=>RUN"},
    {mail_ctl::kErrorCheck, mail_ctl::kErrorAddress, mail_ctl::kErrorMessage, "ERROR"},
}};

struct MailEventForm {
  bool enabled = false;
  std::string address;
  std::string message;
};

struct MailSettingsForm {
  bool useEmail = false;
  std::string userName;     // without the quotation marks
  std::string mailAddress;  // without '<' and '>'
  std::string pop3Server;
  std::string smtpServer;
  std::string userId;
  std::string password;
  std::string readInterval;
  std::string eventScanTime;
  std::array<MailEventForm, kMailEvents> events;
};

MailSettingsForm LoadMailSettings(const EmailSettings& settings);

// What each typed field allows and whether its text passes, for the checks while typing.
std::vector<FieldCheck> MailSettingsChecks(const MailSettingsForm& form);

// 0, or the id of the first failing edit after its message (caption str::kOrnaEditor, error icon).
int CheckMailSettings(const MailSettingsForm& form, MessagePort& messages, Owner owner);

// Stores a form that passed its checks. A disabled event keeps its numbers.
void StoreMailSettings(const MailSettingsForm& form, EmailSettings& settings);

// OK of dialog 1100: check, then store and mark the project modified.
// 0, or the id of the control to focus.
int AcceptMailSettings(const MailSettingsForm& form, ProjectModel& model, MessagePort& messages, Owner owner);

// While e-mail is in use, every enabled event must name an occupied message slot
// whose items are all String items. False after "Invalid Event Message[...]" for
// the first that fails, with what is wrong and where to put it right below it.
bool CheckEventMessages(const ProjectModel& model, MessagePort& messages);

}  // namespace orna
