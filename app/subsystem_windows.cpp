// Which window each command opens.
#include <map>

#include "app/ids.h"
#include "app/subsystems.h"

namespace orna {

namespace {

using WindowCall = bool (*)(Subsystems&, QWidget*);

// Windows that change nothing of the project say false.
template <void (Subsystems::*Run)(QWidget*)>
bool Unchanged(Subsystems& s, QWidget* parent) {
  (s.*Run)(parent);
  return false;
}

// The member is a template argument, not a captured value, so each instance is a plain function
// that fits WindowCall. This one hands on the window's own answer: true from FrameEditor leaves
// Open as true.
template <bool (Subsystems::*Run)(QWidget*)>
bool Reported(Subsystems& s, QWidget* parent) {
  return (s.*Run)(parent);
}

// Built on the first call and kept, so it does not depend on the order in which static objects of
// other sources are initialised.
const std::map<int, WindowCall>& Windows() {
  static const std::map<int, WindowCall> windows = {
      {WINDOW_FRAME_EDITOR, Reported<&Subsystems::FrameEditor>},
      {WINDOW_GROUP_EDITOR, Reported<&Subsystems::GroupCommand>},
      {CMD_BASIC_PARAMS, Reported<&Subsystems::BasicParams>},
      {CMD_MAIL_SETTINGS, Reported<&Subsystems::MailSettings>},
      {CMD_ADDRESS_BOOK, Reported<&Subsystems::AddressBook>},
      {CMD_MESSAGES, Reported<&Subsystems::MessageList>},
      {CMD_PORT, Unchanged<&Subsystems::PortDialog>},
      {CMD_CONNECT, Unchanged<&Subsystems::Connect>},
      {CMD_DISCONNECT, Unchanged<&Subsystems::Disconnect>},
      {CMD_READ, Unchanged<&Subsystems::ReadDialog>},  // a read marks the project itself
      {CMD_WRITE, Unchanged<&Subsystems::WriteDialog>},
      {CMD_WRITE_FRAME_AREA_1, Unchanged<&Subsystems::WriteDialog>},
      {CMD_REMOTE, Unchanged<&Subsystems::RemoteDialog>},
      {CMD_MEMORY, Unchanged<&Subsystems::MemoryDialog>},
      {CMD_PRINT, Unchanged<&Subsystems::PrintJob>},
      {CMD_PREVIEW, Unchanged<&Subsystems::Preview>},
      {CMD_ABOUT, Unchanged<&Subsystems::About>},
  };
  return windows;
}

}  // namespace

// An id without an entry opens nothing and gives false. CMD_ABOUT runs About through Unchanged and
// gives false too, so false does not tell whether a window was opened.
bool Subsystems::Open(int id, QWidget* parent) {
  auto it = Windows().find(id);
  return it != Windows().end() && it->second(*this, parent);
}

}  // namespace orna
