#pragma once

#include <SFML/Window/WindowHandle.hpp>

struct _XDisplay;

// What the desktop does to the game's window that SFML does not say: whether it can be
// seen at all (mapped, and not wholly covered: X's visibility events) and when it was
// exposed, on a connection of its own, so SFML's events stay SFML's. It also waits, for a
// game at rest, until an event comes for the window on either connection.
class XWindowWatch {
 public:
  XWindowWatch() = default;
  ~XWindowWatch();
  XWindowWatch(const XWindowWatch&) = delete;
  XWindowWatch& operator=(const XWindowWatch&) = delete;

  // Watches `window` from now on (F11 makes the window anew); it counts as in view until
  // X says otherwise.
  void follow(sf::WindowHandle window);
  // Reads what came, without waiting.
  void read();
  // Waits until an event is there for the window, on SFML's connection (the current GL
  // context's: keys, focus, a resize, the close button) or on this one, or until
  // `timeoutMs` have passed; then reads.
  void wait(int timeoutMs);
  // Whether the window is minimised to the task bar, where Windows gives it no pixels to
  // draw into (X keeps a minimised window's; never there).
  bool minimised() const;

  bool visible = true;   // mapped and not fully covered
  bool exposed = false;  // an expose, or back in view, since the caller last cleared it

 private:
  _XDisplay* display = nullptr;
  bool connectionTried = false;
  unsigned long window = 0;
};
