#include "input/LayoutWatch.h"

// Windows names the letter keys by their place whatever the layout (KeyboardLayout's
// Windows side): a change of layout needs no look-up.
LayoutWatch::LayoutWatch(DisplayHandle display) : display(display) {}

bool LayoutWatch::changed() {
  return false;
}
