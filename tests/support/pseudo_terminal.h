// A new pseudo-terminal for a test that plays the device: the test keeps the
// controlling side, the code under test opens the terminal by its name.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace orna::testing {

// The controlling side (close it when done), or -1; `device` gets the terminal's name.
inline int OpenPseudoTerminal(std::string& device) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ::close(master);
    return -1;
  }
  device = ::ptsname(master);
  return master;
}

}  // namespace orna::testing
