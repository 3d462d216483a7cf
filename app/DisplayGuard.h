#pragma once

namespace sa {

// While the application object is made: a toolkit that cannot open the window system ends the
// program with exit status 1 and one line naming what it could not open (the X11 or Wayland
// display, or a platform that does not exist), instead of aborting. What the toolkit says
// meanwhile is held, and shown once the guard is off.
class TNoDisplayGuard {
 public:
  TNoDisplayGuard(int argc, char** argv);
  ~TNoDisplayGuard();
  TNoDisplayGuard(const TNoDisplayGuard&) = delete;
  TNoDisplayGuard& operator=(const TNoDisplayGuard&) = delete;
};

// From here on, for the program's life: the window system's connection broken (the X server
// ended, or the program killed with xkill; the Wayland compositor ended) ends the program with
// exit status 1 and one line naming the display it lost, instead of the toolkit's own.
void EndOnDisplayLoss(int argc, char** argv);

}  // namespace sa
