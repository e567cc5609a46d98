#pragma once

#include <SFML/Window/WindowHandle.hpp>

#include "process/DisplayHandle.h"
#include "window/WindowIcon.h"

class GameWindow;

// What the game's window says to the desktop besides its picture: the game's icon, no
// mouse pointer over the full-screen picture (shown again in a window), and, in full
// screen, _NET_WM_BYPASS_COMPOSITOR = 1, which asks a compositor to let the frames through
// untouched. F11 makes a new window, so each window gets its hints when it appears.
class WindowHints {
 public:
  explicit WindowHints(DisplayHandle display) : display(display) {}

  // Sets the hints on a window this has not yet seen in its present mode; cheap otherwise.
  void applyTo(GameWindow& window);

  // Sets (1) or removes the bypass property of an X window.
  static void setBypass(DisplayHandle display, sf::WindowHandle window, bool on);

  DisplayHandle display;  // any connection to the window's display will do
  WindowIcon icon;
  sf::WindowHandle hinted = 0;
  bool hintedFullScreen = false;
};
