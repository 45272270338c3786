// Ends as its argument says: "exit-N" with status N, "crash" by an access
// violation that nothing handles.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::strncmp(argv[1], "exit-", 5) == 0) return std::atoi(argv[1] + 5);
  if (std::strcmp(argv[1], "crash") == 0) RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
  return 2;
}
