/*
 * Holds a connection to the default X display for the object's lifetime and judges whether it can
 * be drawn on.
 */
#include "process/DisplayConnection.h"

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

bool DisplayConnection::hasOpenGL() const {
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  // Only the extension's presence counts; the call demands the three numbers, which are dropped.
  return XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) == True;
}

std::string DisplayConnection::problem() const {
  // This check comes first because depth() and hasOpenGL() both use the connection.
  if (!isOpen()) {
    return "no X display (is DISPLAY set?)";
  }
  const int bits = depth();
  if (bits < kLeastDepth) {
    return "the display has " + std::to_string(bits) + " bits a pixel; it needs " +
           std::to_string(kLeastDepth) + " or more";
  }
  // SFML dereferences what a server without GLX fails to give it, in its first context.
  if (!hasOpenGL()) {
    return "the display has no OpenGL (the X server lacks GLX)";
  }
  return "";
}
