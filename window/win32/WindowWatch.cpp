#include "window/WindowWatch.h"

#include <windows.h>

#include <cstdint>

// Windows' compositor keeps every window's picture, so what X's visibility and expose
// events tell is not needed there: the window counts as always in view, never exposed
// (a restored window gets its focus back, which redraws a game at rest).
WindowWatch::~WindowWatch() = default;

// The window's handle, kept in the X window's place: a window handle's value fits 32 bits,
// sign-extended, on 64-bit Windows.
void WindowWatch::follow(sf::WindowHandle handle) {
  window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle));
}

bool WindowWatch::minimised() const {
  const auto handle = reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<long>(window)));
  return window != 0 && IsIconic(handle);
}

void WindowWatch::read() {}

// SFML's windows get their messages on this thread's queue: waits until one is there,
// taking none, or until the timeout.
bool WindowWatch::wait(int timeoutMs) {
  return MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs < 0 ? 0 : timeoutMs),
                                     QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
}
