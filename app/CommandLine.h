#pragma once

#include <optional>

namespace sa {

// What the command line asks for before any window: --help and --version are answered here,
// and without a display to show the window on the program ends with one line saying so. The
// exit status to end with, or nothing when the window is to open.
std::optional<int> AnswerBeforeTheWindow(int argc, char** argv);

// Arguments left once the toolkit has taken its own (-platform, -style and the like): any is an
// error. The exit status to end with, or nothing.
std::optional<int> RejectLeftArguments(int argc, char** argv);

// While the application object is made: a toolkit that finds no display ends the program with
// exit status 1 and one line, instead of aborting.
class TNoDisplayGuard {
 public:
  TNoDisplayGuard();
  ~TNoDisplayGuard();
  TNoDisplayGuard(const TNoDisplayGuard&) = delete;
  TNoDisplayGuard& operator=(const TNoDisplayGuard&) = delete;
};

}  // namespace sa
