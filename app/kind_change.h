// Turning a project into ORNA: the standard module keeps no e-mail data, so a
// fast module's settings, addresses and messages would be gone at the next save.
// The user is told what would be dropped before the kind changes.
#pragma once

#include <string>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

struct MailContent {
  bool settings = false;  // any e-mail setting filled in
  int addresses = 0;      // address book entries in use
  int messages = 0;       // message slots in use
  bool Any() const { return settings || addresses > 0 || messages > 0; }
};

MailContent CountMailData(const ProjectModel& model);

// "... drops its e-mail settings, 3 addresses and 1 message. ..."
std::string KindChangeWarning(const MailContent& mail);

// Takes `kind` as the project's kind. Turning a project holding e-mail data into
// ORNA asks first (OK/Cancel); OK drops that data with the change, Cancel keeps the
// project as it was. true when the kind was taken.
bool TakeModuleKind(ProjectModel& model, ModuleKind kind, MessagePort& messages, Owner owner);

}  // namespace orna
