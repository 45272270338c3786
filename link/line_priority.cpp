#include "link/line_priority.h"

#include <sched.h>

namespace orna {

bool PreferPromptWakeUps() {
#ifdef __linux__
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  // SCHED_RESET_ON_FORK: a program the thread starts does not inherit it.
  return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
#else
  return false;
#endif
}

}  // namespace orna
