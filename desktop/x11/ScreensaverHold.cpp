/*
 * Holds the screen saver off through its X extension, flushing each request at once; without a
 * display or the extension it does nothing.
 */
#include "desktop/ScreensaverHold.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

ScreensaverHold::ScreensaverHold(DisplayHandle display) : display(display) {
  int event = 0;
  int error = 0;
  hasExtension = display && XScreenSaverQueryExtension(display, &event, &error);
}

void ScreensaverHold::holdOnSystem(bool on) {
  if (hasExtension) {
    XScreenSaverSuspend(display, on ? True : False);
    XFlush(display);
  }
}
