/*
 * Opens the X server's default display and closes it only if that succeeded.
 */
#include "shell/DisplayConnection.h"

#include <X11/Xlib.h>

DisplayConnection::DisplayConnection() : display(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection() {
  if (display) {
    XCloseDisplay(display);
  }
}
