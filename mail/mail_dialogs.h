// The e-mail dialogs as the main window opens them (commands 422, 423, 424).
// Each returns true when the user changed the project in it; every change it
// accepted also sets model.modified.
#pragma once

#include "model/project.h"
#include "platform/message_port.h"

class QWidget;

namespace orna {

bool OpenMailSettings(QWidget* parent, ProjectModel& model, MessagePort& messages);
bool OpenAddressBook(QWidget* parent, ProjectModel& model, MessagePort& messages);
bool OpenMessageList(QWidget* parent, ProjectModel& model, MessagePort& messages);

}  // namespace orna
