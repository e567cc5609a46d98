#include "window/WindowHints.h"

#include "window/GameWindow.h"

// Every system's: the hints once a window (F11's new one too) or its mode is new. Only the
// compositor's bypass is X's (setBypass, a no-op elsewhere).
void WindowHints::applyTo(GameWindow& game) {
  sf::RenderWindow& window = game.window;
  if (!window.isOpen()) {
    return;
  }
  const sf::WindowHandle handle = window.getSystemHandle();
  if (handle == hinted && game.fullScreen == hintedFullScreen) {
    return;
  }
  hinted = handle;
  hintedFullScreen = game.fullScreen;
  icon.setOn(window);
  window.setMouseCursorVisible(!game.fullScreen);
  setBypass(display, handle, game.fullScreen);
}
