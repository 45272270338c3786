// What a crash of the editor leaves on Windows: a minidump in
// %LOCALAPPDATA%\orna-editor\crashes and one box that says where it is. Elsewhere
// the system's own core dump stays in charge and these do nothing.
#pragma once

namespace orna {

// Installs the handler of unhandled exceptions; the folder is found now, while
// the process is sound.
void InstallCrashReport();

// Tests only: with ORNA_TEST_CRASH=1 in the environment, ends the editor with an
// access violation from its event loop (no option, no help line).
void CrashIfATestAsks();

}  // namespace orna
