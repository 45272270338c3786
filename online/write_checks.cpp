#include "online/write_checks.h"

#include "mail/mail_settings.h"
#include "model/image.h"

namespace orna {

bool CheckBeforeWrite(const ProjectModel& model, MessagePort& messages, Owner owner) {
  // The event check comes first, as it always came before the Write window opened.
  if (!CheckEventMessages(model, messages)) return false;
  return BuildImages(model, ImageTarget::MODULE, messages, owner).has_value();
}

}  // namespace orna
