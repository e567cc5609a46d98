#include "window/x11/WindowHints.h"

#include "window/GameWindow.h"

// The icon and the pointer as on X; Windows has no compositor to bypass (a full-screen
// window of the desktop's size has the screen to itself).
void WindowHints::applyTo(GameWindow& window) {
  if (!window.isOpen()) {
    return;
  }
  const sf::WindowHandle handle = window.getSystemHandle();
  if (handle == hinted && window.fullScreen == hintedFullScreen) {
    return;
  }
  hinted = handle;
  hintedFullScreen = window.fullScreen;
  icon.setOn(window);
  window.setMouseCursorVisible(!window.fullScreen);
}

void WindowHints::setBypass(_XDisplay*, unsigned long, bool) {}
