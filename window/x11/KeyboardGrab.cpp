#include "window/x11/KeyboardGrab.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

KeyboardGrab::KeyboardGrab(_XDisplay* display) : display(display) {
  if (!display) {
    return;
  }
  held = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                       CurrentTime) == GrabSuccess;
  // Every key event the server made before the grab has gone to the game's window.
  XSync(display, False);
}

KeyboardGrab::~KeyboardGrab() {
  release();
}

unsigned KeyboardGrab::release() {
  if (!held) {
    return 0;
  }
  held = false;
  XUngrabKeyboard(display, CurrentTime);
  // Every key event made while the keyboard was held is here after this.
  XSync(display, False);
  const unsigned f11 = XKeysymToKeycode(display, XK_F11);
  unsigned presses = 0;
  XEvent event;
  while (XCheckMaskEvent(display, KeyPressMask | KeyReleaseMask, &event)) {
    presses += event.type == KeyPress && f11 != 0 && event.xkey.keycode == f11;
  }
  return presses;
}
