#pragma once

#include <optional>
#include <string>

namespace sa {

// What the command line asks for before the toolkit starts, as GNU programs answer: --help and
// --version are printed, or shown in a message box where standard output reaches no one
// (WriteText), and end with status 0 (a failed write with status 1), an argument that is neither
// one of them nor one of Qt's own options ends with status 2, and without a display to show the
// window on the program ends with status 1 (there is always one on Windows and macOS). Each error
// is one line on standard error, and in a message box where that reaches no one (WriteErrorLine),
// but for a failed write, which is said on standard error alone.
// The exit status to end with, or nothing when the window is to open.
std::optional<int> AnswerBeforeTheWindow(int argc, char** argv);

// The value given to one of Qt's options ("display" for -display or --display), or nothing.
std::optional<std::string> QtOptionValue(int argc, char** argv, const char* name);

}  // namespace sa
