// This editor's process as other editors of the same user see it: its id, its
// host, and whether another editor's process still runs.
#pragma once

#include <string>

namespace orna {

long ThisProcess();
// The machine's name; files in a shared home may come from editors on other hosts.
std::string ThisHost();
// Whether the process `pid` of this host runs (this process does).
bool ProcessRuns(long pid);

}  // namespace orna
