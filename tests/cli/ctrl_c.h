// Pressing Ctrl-C on an `orna` that talks to orna-sim, at a chosen point of its talk.
#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include "support/simulator.h"

namespace orna::testing {

// Runs orna with the arguments, sends it SIGINT once the simulator has answered
// `requests` frames and waits for it to end.
inline ProgramRun InterruptOrna(const ScratchFolder& dir, const Simulator& sim, const std::vector<std::string>& args,
                                int requests) {
  std::vector<std::string> argv{OrnaPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun r;
  pid_t pid = Spawn(argv, dir / "orna.out", dir / "orna.err");
  if (pid > 0) {
    EXPECT_TRUE(sim.AwaitRequests(requests)) << "the simulator answered fewer than " << requests << " frames\n"
                                             << sim.Log();
    ::kill(pid, SIGINT);
    r.status = Wait(pid);
  } else {
    ADD_FAILURE() << "orna did not start";
  }
  r.out = ReadText(dir / "orna.out");
  r.err = ReadText(dir / "orna.err");
  return r;
}

}  // namespace orna::testing
