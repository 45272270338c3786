// Waiting on the line with a short wake-up: on a busy machine a thread of normal
// priority that a reply wakes may wait for a time slice of some other program, and
// each such wait stretches the transfer.
#pragma once

namespace orna {

// Gives the calling thread the lowest real-time priority when the system allows it
// (root, or a real-time limit for the user); else leaves it as it is. The thread
// spends its time waiting in the OS, so it takes next to nothing from others.
// True when the priority was given.
bool PreferPromptWakeUps();

}  // namespace orna
