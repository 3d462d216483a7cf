#pragma once

#include <string>

namespace sa {

// A Windows program with a window has no console of its own: started from a console, it writes
// --help, --version and its errors there. Elsewhere, and where the output is redirected, this
// changes nothing.
void UseParentConsole();

// Writes one error line to standard error. Where that reaches no one, a Windows program started
// with neither a console nor its output redirected (from Explorer, "Open with", a file dropped on
// it), the same line is shown in a message box too, until the user closes it.
void WriteErrorLine(const std::string& line);

}  // namespace sa
