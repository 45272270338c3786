// The options of an editor session whose boxes and file dialogs are scripted,
// with its settings file where the test says.
#pragma once

#include <string>
#include <utility>

#include "app/editor_session.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna::testing {

inline SessionOptions ScriptedSessionOptions(std::string settingsPath, ScriptedMessages& messages,
                                             ScriptedFileDialogs& dialogs) {
  SessionOptions options;
  options.settingsPath = std::move(settingsPath);
  options.messages = &messages;
  options.fileDialogs = &dialogs;
  return options;
}

}  // namespace orna::testing
