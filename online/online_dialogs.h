// The online dialogs as the main window runs them. Each is modal over `parent`.
#pragma once

#include <functional>
#include <string_view>

#include "link/connection.h"
#include "model/project.h"
#include "online/operation_observer.h"
#include "online/write.h"
#include "platform/message_port.h"

class QWidget;

namespace orna {

// Dialog 110, write use (commands 414 and 416; for 416 the caller sets frameArea 1
// around it). The image is built for each press and held only while it is written.
// Each press is told to `observer` when one is given.
void RunWriteDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages,
                    OperationObserver* observer = nullptr);
// Dialog 110, read use (command 413, after the caller's NewProject). True when a read
// took a block into the project; false when the dialog was left without one.
bool RunReadDialog(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages,
                   OperationObserver* observer = nullptr);
// Dialog 1000 (command 421): opens its own channel per press, on the Port dialog's port.
void RunRemoteDialog(QWidget* parent, LinkState& link, MessagePort& messages);
// Dialog 1800 (command 425).
void RunMemoryDialog(QWidget* parent, LinkState& link, MessagePort& messages);

// What the log calls a transfer of that option: "Write all", "Read frames", ...
std::string_view TransferName(bool write, int32_t option);

// Runs `press` off the window's thread between Started and Finished of `observer`
// (when given): `press` gives the result and the bytes it moved.
void RunObservedPress(OperationObserver* observer, std::string_view what, int32_t slot, Link& link,
                      const std::function<OperationResult(uint64_t& bytes)>& press);

// The choices the two uses of dialog 110 remember for the life of the program.
TransferChoice& WriteDialogChoice();
TransferChoice& ReadDialogChoice();

}  // namespace orna
