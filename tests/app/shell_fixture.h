// A Shell on scripted ports, as the window holds it: the host plays the window,
// the boxes and file dialogs answer from their scripts, settings stay in memory.
#pragma once

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/scripted_host.h"
#include "support/memory_profile.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

namespace orna::testing {

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    host.model = &model;
    host.selection = &selection;
  }

  ProjectModel model;
  EditorSelection selection;
  ScriptedHost host;
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  MemoryProfile profile;
  KeptPort port;
  Shell shell{model, selection, {host, messages, dialogs, profile, port}};
};

}  // namespace orna::testing
