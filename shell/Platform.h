#pragma once

// What the machine offers, checked before SFML is asked for it: SFML aborts the process
// when there is no X display, and loops on errors when OpenAL finds no sound device.
namespace Platform {

bool displayAvailable();
bool soundDeviceAvailable();

}  // namespace Platform
