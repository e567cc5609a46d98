#include "window/KeyboardGrab.h"

// On Windows the keys pressed while the game's window is made again go to the thread's
// queue and the new window takes them: there is nothing to hold and no press to count.
KeyboardGrab::KeyboardGrab(DisplayHandle display) : display(display) {}

KeyboardGrab::~KeyboardGrab() = default;

unsigned KeyboardGrab::release() {
  return 0;
}
