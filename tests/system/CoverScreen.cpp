// ostrevanne-cover: maps a window over the whole screen, above every other (override
// redirect: no window manager moves it), prints "ready" once the server has mapped it, and
// keeps it there until killed, so a test sees the game's window wholly covered.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ostrevanne-cover: no X display\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = StructureNotifyMask;
  const Window cover = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(DisplayWidth(display, screen)),
                                     static_cast<unsigned>(DisplayHeight(display, screen)), 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, cover);
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XNextEvent(display, &event);
  }
}
