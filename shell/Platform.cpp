/*
 * Opens the default sound device and closes it at once, just to learn whether it opens.
 */
#include "shell/Platform.h"

#include <AL/alc.h>

namespace Platform {

bool soundDeviceAvailable() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    return false;
  }
  alcCloseDevice(device);
  return true;
}

}  // namespace Platform
