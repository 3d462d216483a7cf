// Asks every top-level window with the given title to close, as a window manager does when its
// close button is clicked: a WM_DELETE_WINDOW client message. Exit code 1 when none was found.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Windows come and go while the tree is walked; a window gone in between is simply passed over.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

int Send(Display* display, Window window, const char* title, Atom protocols, Atom deleteWindow) {
  int sent = 0;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    if (std::strcmp(name, title) == 0) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(deleteWindow);
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
      ++sent;
    }
    XFree(name);
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i)
      sent += Send(display, children[i], title, protocols, deleteWindow);
    if (children) XFree(children);
  }
  return sent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  XSetErrorHandler(IgnoreError);
  const int sent = Send(display, DefaultRootWindow(display), argv[1],
                        XInternAtom(display, "WM_PROTOCOLS", False),
                        XInternAtom(display, "WM_DELETE_WINDOW", False));
  XFlush(display);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
