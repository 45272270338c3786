#include "mail/mail_dialogs.h"

#include "mail/address_book_dialog.h"
#include "mail/mail_settings_dialog.h"
#include "mail/message_list_dialog.h"

namespace orna {
namespace {

// Runs the dialog and tells whether it changed the project: the dialogs only
// ever set `modified`, so it is watched from clear and then merged back.
template <class Dialog>
bool RunTracked(QWidget* parent, ProjectModel& model, MessagePort& messages) {
  bool wasModified = model.modified;
  model.modified = false;
  Dialog dialog(parent, model, messages);
  dialog.exec();
  bool changed = model.modified;
  model.modified = wasModified || changed;
  return changed;
}

}  // namespace

bool OpenMailSettings(QWidget* parent, ProjectModel& model, MessagePort& messages) {
  return RunTracked<MailSettingsDialog>(parent, model, messages);
}

bool OpenAddressBook(QWidget* parent, ProjectModel& model, MessagePort& messages) {
  return RunTracked<AddressBookDialog>(parent, model, messages);
}

bool OpenMessageList(QWidget* parent, ProjectModel& model, MessagePort& messages) {
  return RunTracked<MessageListDialog>(parent, model, messages);
}

}  // namespace orna
