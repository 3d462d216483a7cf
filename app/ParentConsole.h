#pragma once

#include <string>

namespace sa {

// A Windows program with a window has no console of its own: started from a console, it writes
// --help, --version and its errors there. Elsewhere, and where the output is redirected, this
// changes nothing.
void UseParentConsole();

// Writes the program's text (--help, --version) to standard output, flushed and checked; false
// when the write failed (a full disk, a closed pipe), errno saying why. Where standard output
// reaches no one (a Windows program started with neither a console nor its output redirected),
// the text is shown in a message box instead, until the user closes it.
bool WriteText(const std::string& text);

// What becomes of an error line where standard error reaches no one.
enum class TUnseen { InABox, Nowhere };

// Writes one error line to standard error. Where that reaches no one, a Windows program started
// with neither a console nor its output redirected (from Explorer, "Open with", a file dropped on
// it), the same line is shown in a message box too, until the user closes it, unless told not to.
void WriteErrorLine(const std::string& line, TUnseen unseen = TUnseen::InABox);

}  // namespace sa
