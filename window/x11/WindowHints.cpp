/*
 * Writes or deletes one window property, then flushes so that the request leaves at once.
 */
#include "window/WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

void WindowHints::setBypass(DisplayHandle display, sf::WindowHandle window, bool on) {
  if (!display) {
    return;
  }
  const Atom bypass = XInternAtom(display, "_NET_WM_BYPASS_COMPOSITOR", False);
  if (on) {
    // Xlib takes format 32 data as longs, even where a long has 64 bits.
    const unsigned long one = 1;
    XChangeProperty(display, window, bypass, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&one), 1);
  } else {
    XDeleteProperty(display, window, bypass);
  }
  XFlush(display);
}
