/*
 * Applies the icon, pointer and compositor settings once per window handle and mode, remembering
 * the last pair so that repeated calls return early.
 */
#include "window/x11/WindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "window/GameWindow.h"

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

void WindowHints::setBypass(_XDisplay* display, unsigned long window, bool on) {
  if (!display) {
    return;
  }
  const Atom bypass = XInternAtom(display, "_NET_WM_BYPASS_COMPOSITOR", False);
  if (on) {
    // Xlib reads format 32 data as an array of longs, even where a long has 64 bits.
    const unsigned long one = 1;
    XChangeProperty(display, window, bypass, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&one), 1);
  } else {
    XDeleteProperty(display, window, bypass);
  }
  // No reply is awaited after the change, so without this it could sit in Xlib's buffer.
  XFlush(display);
}
