#include "desktop/ScreensaverHold.h"

#include <windows.h>

// Windows' hold: the thread asks for the display (and so the system) to stay on, until it
// asks no more or ends. Its session has no bus to tell (SessionInhibit does nothing there).
ScreensaverHold::ScreensaverHold(DisplayHandle display) : display(display) {}

void ScreensaverHold::holdOnSystem(bool on) {
  SetThreadExecutionState(on ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                             : ES_CONTINUOUS);
}
