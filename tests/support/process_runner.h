// The one way the tests start a program: orna, orna-sim, orna-report or a tool of
// the system. Its standard output and error go to files, and it dies with the test
// process, so that a test killed half-way leaves nothing running.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

// The tests check orna's JSON against its schemas; the benchmarks, which run
// programs too, have neither the test framework nor the source folder.
#ifdef ORNA_SOURCE_DIR
#include <gtest/gtest.h>
#define ORNA_CHECK_JSON_SCHEMAS 1
#endif

extern char** environ;

namespace orna::testing {

inline std::string BuildDir() {
  const char* dir = std::getenv("ORNA_BUILD_DIR");
  return dir ? dir : ".";
}
inline std::string OrnaPath() { return BuildDir() + "/cli/orna"; }
inline std::string SimPath() { return BuildDir() + "/sim/orna-sim"; }

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `program` itself when it names a path, else the first match on PATH; empty when none.
inline std::string FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(at, end - at) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// Starts argv[0] (looked up on PATH when it has no slash) with standard input from
// `input`, output and errors into the files named; -1 when it could not start.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err,
                   const std::string& input = "/dev/null") {
  if (argv.empty()) return -1;
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child of a process with threads: only calls that are safe after fork until exec.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  int in = ::open(input.c_str(), O_RDONLY);
  int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
  ::execve(program.c_str(), args.data(), environ);
  ::_exit(127);
}

// The exit status; 128 + the signal for a program a signal ended; -1 when unknown.
inline int Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct ProgramRun {
  int status = -1;  // as Wait gives it; -1 when the program could not be started
  std::string out, err;
};

#if ORNA_CHECK_JSON_SCHEMAS
// The schema in docs/schema that an `orna` command line's standard output must
// match: every --json output and every export; empty for any other.
inline std::string OutputSchema(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  bool json = false;
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--json") json = true;
    if (!a.empty() && a[0] != '-') words.push_back(a);
  }
  if (words.empty()) return {};
  std::string name = words[0];
  if (name == "export") json = true;
  if (name == "frame" && words.size() > 1) name += "-" + words[1];
  if (!json) return {};
  return std::string(ORNA_SOURCE_DIR) + "/docs/schema/" + name + ".schema.json";
}

// Checks what a run printed against its schema with the test support's checker.
inline void ExpectOutputMatchesSchema(const std::string& schema, const ProgramRun& run, const std::string& scratch) {
  const std::string document = scratch + "/.output.json", reasons = scratch + "/.schema-errors";
  std::ofstream(document, std::ios::binary) << run.out;
  const std::string checker = std::string(ORNA_SOURCE_DIR) + "/tests/support/check_json_schema.py";
  const int status = Wait(Spawn({"python3", checker, schema, document}, reasons, reasons));
  EXPECT_EQ(status, 0) << "the output does not match " << schema << ":\n" << ReadText(reasons) << run.out;
  std::filesystem::remove(document);
  std::filesystem::remove(reasons);
}
#endif

// Runs a program to its end in the scratch folder's files; standard input from the
// file `input` when one is given.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& scratch, const std::string& input = {}) {
  const std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run;
  pid_t pid = Spawn(argv, outPath, errPath, input.empty() ? "/dev/null" : input);
  if (pid > 0) run.status = Wait(pid);
  run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
#if ORNA_CHECK_JSON_SCHEMAS
  // Every JSON that orna prints (not a usage error, not an export into a file) is
  // checked against its schema, so that no shape drifts unnoticed.
  const std::string schema = program == OrnaPath() ? OutputSchema(args) : std::string();
  if (!schema.empty() && !run.out.empty() && run.status != 2 && run.out.front() == '{')
    ExpectOutputMatchesSchema(schema, run, scratch);
#endif
  return run;
}

inline ProgramRun RunOrna(const std::vector<std::string>& args, const std::string& scratch) {
  return RunProgram(OrnaPath(), args, scratch);
}

inline ProgramRun RunOrna(const ScratchFolder& dir, const std::vector<std::string>& args) {
  return RunOrna(args, dir.path());
}

}  // namespace orna::testing
