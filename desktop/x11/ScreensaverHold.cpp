#include "desktop/ScreensaverHold.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

ScreensaverHold::ScreensaverHold(DisplayHandle display) : display(display) {
  int event = 0;
  int error = 0;
  hasExtension = display && XScreenSaverQueryExtension(display, &event, &error);
}

ScreensaverHold::~ScreensaverHold() {
  hold(false);
}

void ScreensaverHold::hold(bool on) {
  if (on == held) {
    return;
  }
  held = on;
  if (hasExtension) {
    XScreenSaverSuspend(display, on ? True : False);
    XFlush(display);
  }
  if (on) {
    bus.inhibit();
  } else {
    bus.uninhibit();
  }
}
