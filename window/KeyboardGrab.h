#pragma once

#include "process/DisplayHandle.h"

// Holds the keyboard on the programs' own X connection for as long as it lives: made while
// the game's window is made again, when for a moment no window of the game's could take a
// key, so that the keys pressed then come here instead of being lost. Counts the presses of
// F11 and Alt+Enter among them, the desktop's auto-repeat not. Without a connection, or when
// another program holds the keyboard, it holds nothing and counts none.
class KeyboardGrab {
 public:
  explicit KeyboardGrab(DisplayHandle display);
  ~KeyboardGrab();
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;

  // Lets the keyboard go and returns the full-screen presses that came while it was held.
  unsigned release();

  DisplayHandle display;
  bool held = false;
};
