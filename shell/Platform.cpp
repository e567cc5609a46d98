#include "shell/Platform.h"

#include <AL/alc.h>
#include <X11/Xlib.h>

namespace Platform {

bool displayAvailable() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    return false;
  }
  XCloseDisplay(display);
  return true;
}

bool soundDeviceAvailable() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    return false;
  }
  alcCloseDevice(device);
  return true;
}

}  // namespace Platform
