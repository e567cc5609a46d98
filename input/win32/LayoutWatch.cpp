#include "input/x11/KeyboardWatch.h"

// Windows names the letter keys by their place whatever the layout (KeyboardLayout's
// Windows side): a change of layout needs no look-up.
KeyboardWatch::KeyboardWatch(_XDisplay* display) : display(display) {}

bool KeyboardWatch::changed() {
  return false;
}
