#include "window/WindowHints.h"

// Windows has no compositor to bypass: a full-screen window of the desktop's size has the
// screen to itself.
void WindowHints::setBypass(DisplayHandle, sf::WindowHandle, bool) {}
