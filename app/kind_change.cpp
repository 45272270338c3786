/*
 * Counts a project's mail data, words it as a warning and makes the change to ORNA wait for the
 * user's answer. TakeModuleKind clears the data before it stores the new kind; a refusal returns
 * before either step.
 */
#include "app/kind_change.h"

#include <vector>

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {

namespace {

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

MailContent CountMailData(const ProjectModel& model) {
  MailContent mail;
  const EmailSettings& e = model.emailSettings;
  bool servers = false;
  // One element that is not zero, in either address, is enough to count as a server.
  for (int i = 0; i < 4; ++i) servers = servers || e.pop3Server[i] != 0 || e.smtpServer[i] != 0;
  mail.settings =
      e.userName[0] || e.mailAddress[0] || e.userId[0] || e.password[0] || servers || e.useEmail || e.eventFlags;
  for (const AddressEntry& a : model.addressBook) mail.addresses += a.kind != ADDRESS_EMPTY;
  for (const auto& m : model.mailMessages) mail.messages += m.has_value();
  return mail;
}

std::string KindChangeWarning(const MailContent& mail) {
  std::vector<std::string> parts;
  if (mail.settings) parts.emplace_back("its e-mail settings");
  if (mail.addresses > 0) parts.push_back(Counted(mail.addresses, "address", "addresses"));
  if (mail.messages > 0) parts.push_back(Counted(mail.messages, "message", "messages"));
  std::string list;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Three parts read "a, b and c": i = 1 puts the comma, i = 2 is the last and puts "and". A
    // single part gets neither.
    if (i > 0) list += i + 1 == parts.size() ? " and " : ", ";
    list += parts[i];
  }
  return FormatC(LoadString(str::kKindChangeDropsMail), {list});
}

bool TakeModuleKind(ProjectModel& model, ModuleKind kind, MessagePort& messages, Owner owner) {
  // No question for a project that is ORNA already, or for a change to another kind.
  if (kind == ORNA && model.moduleKind != ORNA) {
    MailContent mail = CountMailData(model);
    if (mail.Any()) {
      if (ShowMessageText(messages, owner, KindChangeWarning(mail), str::kOrnaEditor, BoxStyle::QUESTION_OK_CANCEL) !=
          BUTTON_OK)
        return false;
      ClearMailData(model);
    }
  }
  model.moduleKind = kind;
  return true;
}

}  // namespace orna
