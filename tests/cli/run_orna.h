// Runs the built `orna` binary with arguments and gathers its exit status and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orna::testing {

struct OrnaRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

inline std::string BuildDir() {
  const char* dir = std::getenv("ORNA_BUILD_DIR");
  return dir ? dir : ".";
}

inline std::string OrnaPath() { return BuildDir() + "/cli/orna"; }

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `program` (looked up on PATH when it has no slash), its standard input read
// from the file `input` when one is given.
inline OrnaRun RunProgram(std::string program, const std::vector<std::string>& args, const std::string& scratch,
                          const std::string& input = {}) {
  std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  OrnaRun run;
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

inline OrnaRun RunOrna(const std::vector<std::string>& args, const std::string& scratch) {
  return RunProgram(OrnaPath(), args, scratch);
}

}  // namespace orna::testing
