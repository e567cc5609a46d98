#include "process/DisplayConnection.h"

#include <windows.h>

// Windows always has a desktop to draw on and OpenGL 1.1 at least: what is left to ask is
// the screen's depth. There is no connection to hold.
DisplayConnection::DisplayConnection() : display(nullptr) {}

DisplayConnection::~DisplayConnection() = default;

int DisplayConnection::depth() const {
  HDC screen = GetDC(nullptr);
  const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 0;
  if (screen) {
    ReleaseDC(nullptr, screen);
  }
  return bits;
}

bool DisplayConnection::hasOpenGL() const {
  return true;
}

std::string DisplayConnection::problem() const {
  const int bits = depth();
  if (bits < kLeastDepth) {
    return "the display has " + std::to_string(bits) + " bits a pixel; it needs " +
           std::to_string(kLeastDepth) + " or more";
  }
  return "";
}
