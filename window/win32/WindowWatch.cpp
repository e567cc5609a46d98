#include "window/WindowWatch.h"

#include <windows.h>

// Windows' compositor keeps every window's picture, so what X's visibility and expose
// events tell is not needed there: the window counts as always in view, never exposed
// (a restored window gets its focus back, which redraws a game at rest).
WindowWatch::~WindowWatch() = default;

void WindowWatch::follow(sf::WindowHandle) {}

void WindowWatch::read() {}

// SFML's windows get their messages on this thread's queue: waits until one is there,
// taking none, or until the timeout.
bool WindowWatch::wait(int timeoutMs) {
  return MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs < 0 ? 0 : timeoutMs),
                                     QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
}
