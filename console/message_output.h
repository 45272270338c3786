// Qt's messages (warnings, the line trace) on standard error, one line each.
#pragma once

namespace orna {

// On Windows, Qt writes its messages to the debugger, not to standard error, unless
// the program owns a console window: a GUI program, or a console program whose
// streams are redirected, would show none of them. There this handler writes them
// to standard error itself. Elsewhere Qt's own handler already does, and this does
// nothing.
void SendQtMessagesToStandardError();

}  // namespace orna
