#pragma once

#include <SFML/Window/WindowHandle.hpp>

#include "process/DisplayHandle.h"

// What the desktop does to the game's window that SFML does not say: whether it can be
// seen at all (mapped, and not wholly covered: X's visibility events) and when it was
// exposed, on a connection of its own, so SFML's events stay SFML's. It also waits, for a
// game at rest, until an event comes for the window on either connection.
class WindowWatch {
 public:
  WindowWatch() = default;
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // Watches `window` from now on (F11 makes the window anew); it counts as in view until
  // X says otherwise.
  void follow(sf::WindowHandle window);
  // Reads what came, without waiting.
  void read();
  // Waits until an event is there for the window, on SFML's connection (the current GL
  // context's: keys, focus, a resize, the close button) or on this one, or until
  // `timeoutMs` have passed; then reads. True when an event came (or may have).
  bool wait(int timeoutMs);
  // Whether the window is minimised to the task bar, where Windows gives it no pixels to
  // draw into (X keeps a minimised window's; never there).
  bool minimised() const;

  bool visible = true;   // mapped and not fully covered
  bool exposed = false;  // an expose, or back in view, since the caller last cleared it

 private:
  DisplayHandle display = nullptr;
  bool connectionTried = false;
  unsigned long window = 0;
};
