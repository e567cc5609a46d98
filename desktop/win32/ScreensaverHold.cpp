#include "desktop/ScreensaverHold.h"

#include <windows.h>

// Windows' one hold: the thread asks for the display (and so the system) to stay on, until
// it asks no more or ends.
ScreensaverHold::ScreensaverHold(DisplayHandle display) : display(display) {}

ScreensaverHold::~ScreensaverHold() {
  hold(false);
}

void ScreensaverHold::hold(bool on) {
  if (on == held) {
    return;
  }
  held = on;
  SetThreadExecutionState(on ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                             : ES_CONTINUOUS);
}
