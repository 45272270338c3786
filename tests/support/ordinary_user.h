// Runs a piece of a test as an ordinary user. The tests run as root in CI, and
// root passes the permission checks that an ordinary user meets; so there the
// work runs in a child process that has become "nobody", elsewhere as it is.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace orna::testing {

// The user the work runs as: nobody under root, else the user running the tests.
inline uid_t OrdinaryUid() {
  if (::geteuid() != 0) return ::geteuid();
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_uid : 65534;
}
inline gid_t OrdinaryGid() {
  if (::geteuid() != 0) return ::getegid();
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_gid : 65534;
}

// Gives `path` to the ordinary user (nothing to do when the tests are not root).
inline void GiveToOrdinaryUser(const std::filesystem::path& path) {
  if (::geteuid() == 0 && ::chown(path.c_str(), OrdinaryUid(), OrdinaryGid()) != 0) std::perror("chown");
}

// What `work` returns, run as the ordinary user; "child failed" when it could
// not become that user or did not finish.
inline std::string AsOrdinaryUser(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "child failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryGid()) != 0 || ::setuid(OrdinaryUid()) != 0) ::_exit(1);
    std::string result = work();
    ssize_t written = ::write(pipeFds[1], result.data(), result.size());
    ::_exit(written == ssize_t(result.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed";
}

}  // namespace orna::testing
