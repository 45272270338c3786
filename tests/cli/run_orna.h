// Runs the built `orna` binary with arguments and gathers its exit status and output.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

#ifdef _WIN32
inline std::string OrnaPath() { return BuildDir() + "/cli/orna.exe"; }
#else
inline std::string OrnaPath() { return BuildDir() + "/cli/orna"; }
#endif

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

#ifdef _WIN32
inline std::wstring Wide(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

// One argument as the C runtime reads it back (quotes, and the backslashes before them).
inline std::wstring Quoted(const std::wstring& word) {
  std::wstring line = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  return line + L'"';
}

// Points the descriptor `fd` at the file for the life of the object, as a child started meanwhile inherits it.
class Redirect {
 public:
  Redirect(int fd, const std::string& path, bool forWriting) : fd_(fd), saved_(::_dup(fd)) {
    const int file = forWriting ? ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IWRITE)
                                : ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
    if (file >= 0) {
      ::_dup2(file, fd);
      ::_close(file);
    }
  }
  ~Redirect() {
    if (saved_ >= 0) {
      ::_dup2(saved_, fd_);
      ::_close(saved_);
    }
  }

 private:
  int fd_, saved_;
};
#endif

// Runs `program` (looked up on PATH when it has no slash), its standard input read
// from the file `input` when one is given.
inline OrnaRun RunProgram(std::string program, const std::vector<std::string>& args, const std::string& scratch,
                          const std::string& input = {}) {
  std::string outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
  OrnaRun run;
#ifdef _WIN32
  std::vector<std::wstring> words{Quoted(Wide(program))};
  for (const std::string& a : args) words.push_back(Quoted(Wide(a)));
  std::vector<const wchar_t*> argv;
  for (const std::wstring& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  {
    std::optional<Redirect> in;
    if (!input.empty()) in.emplace(0, input, false);
    Redirect out(1, outPath, true), err(2, errPath, true);
    const intptr_t status = ::_wspawnvp(_P_WAIT, Wide(program).c_str(), argv.data());
    if (status >= 0) run.status = int(status);
  }
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
#endif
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
