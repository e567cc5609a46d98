// ostrevanne-close-window WINDOW: asks an X window to close as a window manager does when
// its close button is pressed, with a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. (xdotool's windowclose destroys the window instead, which no player
// can do.) Exit status 0 once the message is sent; 1 when the window did not ask for that
// protocol, since a window manager would then kill the client rather than ask.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrevanne-close-window WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ostrevanne-close-window: no X display\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  Atom* listed = nullptr;
  int count = 0;
  bool asked = false;
  if (XGetWMProtocols(display, window, &listed, &count)) {
    for (int i = 0; i < count; ++i) {
      asked = asked || listed[i] == deleteWindow;
    }
    XFree(listed);
  }
  if (!asked) {
    std::fprintf(stderr, "ostrevanne-close-window: window %s does not take WM_DELETE_WINDOW\n",
                 argv[1]);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
