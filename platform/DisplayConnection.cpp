/*
 * Opens the default X display, closes it with the object, and judges its default screen by depth.
 */
#include "platform/DisplayConnection.h"

#include <X11/Xlib.h>

DisplayConnection::DisplayConnection() : display(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection() {
  if (display) {
    XCloseDisplay(display);
  }
}

int DisplayConnection::depth() const {
  return DefaultDepth(display, DefaultScreen(display));
}

std::string DisplayConnection::unfit() const {
  // depth() reads through the connection, so a null display must be ruled out before this call.
  const int bits = depth();
  if (bits < kLeastDepth) {
    return "the display has " + std::to_string(bits) + " bits a pixel; it needs " +
           std::to_string(kLeastDepth) + " or more";
  }
  return "";
}
