// The program's arguments as UTF-8 text, whatever the system's code page, and its
// standard streams as plain bytes.
#pragma once

#include <string>
#include <vector>

namespace orna {

// The arguments after the program's name. Windows hands main() its arguments in the
// ANSI code page, which cannot hold every file name: there they come from the wide
// command line instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Windows writes "\r\n" for every "\n" on a text-mode stream: the output of the
// programs is the same bytes on every system (a JSON export, a PDF on standard
// output). Nothing to do elsewhere.
void UseBinaryStandardStreams();

// A Windows GUI program has no standard streams of its own: when it was started
// from a console and its streams are not redirected, they go to that console, so
// that --help and --version are seen. Nothing to do elsewhere.
void AttachToParentConsole();

}  // namespace orna
