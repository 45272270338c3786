// The windows of the other subsystems that the main window opens: the editors,
// the link, the online dialogs, e-mail, printing and About. The program uses the
// real dialogs (MakeSubsystemViews); tests may put their own in place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/editor_selection.h"
#include "app/port_setting.h"
#include "model/project.h"
#include "platform/message_port.h"
#include "platform/profile.h"

class QWidget;

namespace orna {

// The link's port, as the settings file keeps it, is chosen here too (PortSetting).
class Subsystems : public PortSetting {
 public:
  virtual ~Subsystems() = default;
  // The window of a command or editor id (app/ids.h), run to its end: true when
  // it reports a change of the project; false also for an id without a window.
  // The program's table of windows is in subsystem_views.cpp: a new window is one
  // line there.
  virtual bool Open(int id, QWidget* parent) = 0;
  // Before a write: whether the project passes the checks every write runs (told otherwise).
  virtual bool CheckBeforeWrite() = 0;
  // Asks the operation that runs on the line, if any, to end as its Cancel would.
  virtual void CancelOperation() {}
  // Whether an exchange on the line is under way (not merely an online window open).
  virtual bool OperationRunning() { return false; }
};

// Told of every connect and disconnect: the menu states and the CPU label follow.
using LinkChanged = std::function<void(bool connected, std::string_view cpuLabel)>;

class OnlineStatus;

// The program's dialogs, over the serial port channels. The editors act on the
// group, the slot and the edit `selection` holds. With `status`, the port and
// every online operation are told to it.
std::unique_ptr<Subsystems> MakeSubsystemViews(ProjectModel& model, EditorSelection& selection, MessagePort& messages,
                                               Profile& profile, LinkChanged linkChanged,
                                               OnlineStatus* status = nullptr);

}  // namespace orna
