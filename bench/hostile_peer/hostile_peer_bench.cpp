// `orna read` against loopback servers that flood it from the moment it connects
// and never read what it sends: Telnet option requests without end, and data
// without end on a raw connection. For each: the wall time until orna has
// given up and its peak resident memory.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "link/hostile_server.h"
#include "support/process_runner.h"

namespace {

using namespace orna;
using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
  size_t answered = 0;
};

Run RunOrnaAgainst(const std::vector<uint8_t>& pattern, const std::string& scheme) {
  testing::FloodServer server(pattern);
  testing::ScratchFolder dir;
  const auto start = Clock::now();
  pid_t pid = testing::Spawn({testing::OrnaPath(), "read", "--port", scheme + "://" + server.HostPort(), "--slot", "0",
                              "--what", "params", "-o", dir / "out.ent"},
                             dir / "orna.out", dir / "orna.err");
  Run run;
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.answered = server.Stop();
  return run;
}

}  // namespace

int main() {
  constexpr uint8_t IAC = 255, WILL = 251, WONT = 252, DO = 253, DONT = 254;
  struct Case {
    const char* name;
    std::vector<uint8_t> pattern;
    const char* scheme;
  } cases[] = {
      {"Telnet option flood",
       {IAC, WILL, 1, IAC, DO, 24, IAC, WONT, 0, IAC, DO, 0, IAC, DONT, 0, IAC, WILL, 44},
       "rfc2217"},
      {"raw data flood", {0x55, 0xAA, 0x06, 0x15}, "tcp"},
  };
  for (const Case& c : cases) {
    Run run = RunOrnaAgainst(c.pattern, c.scheme);
    std::printf("%-22s exit %3d  wall %6.2f s  peak RSS %7.1f MiB  bytes sent back %zu\n", c.name, run.status,
                run.seconds, double(run.peakKiB) / 1024.0, run.answered);
  }
  return 0;
}
