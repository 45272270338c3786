// A scripted message port that counts the boxes shown off the window's thread.
#pragma once

#include <QCoreApplication>
#include <QThread>

#include "support/scripted_messages.h"

namespace orna::testing {

class ThreadCheckingMessages final : public ScriptedMessages {
 public:
  int Show(const MessageBoxRequest& box) override {
    offThread += QThread::currentThread() != qApp->thread();
    return ScriptedMessages::Show(box);
  }
  int offThread = 0;
};

}  // namespace orna::testing
