#include "window/KeyboardGrab.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

KeyboardGrab::KeyboardGrab(DisplayHandle display) : display(display) {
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
  const unsigned enter = XKeysymToKeycode(display, XK_Return);
  unsigned presses = 0;
  XEvent event;
  XKeyEvent lastRelease{};
  while (XCheckMaskEvent(display, KeyPressMask | KeyReleaseMask, &event)) {
    if (event.type == KeyRelease) {
      lastRelease = event.xkey;
      continue;
    }
    // The desktop's auto-repeat sends a release and a press of the same key at one time.
    const bool repeat =
        lastRelease.keycode == event.xkey.keycode && lastRelease.time == event.xkey.time;
    const unsigned code = event.xkey.keycode;
    const bool toggles =
        (f11 != 0 && code == f11) || (enter != 0 && code == enter && (event.xkey.state & Mod1Mask));
    presses += toggles && !repeat;
  }
  return presses;
}
