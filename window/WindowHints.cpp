#include "window/WindowHints.h"

#include "window/GameWindow.h"

// Every system's: the hints once a window (F11's new one too) or its mode is new. Only the
// compositor's bypass is X's (setBypass, a no-op elsewhere).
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
  setBypass(display, handle, window.fullScreen);
}
