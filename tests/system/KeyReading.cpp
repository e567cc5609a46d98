// ostrevanne-key-reading: holds each key of the X server's keyboard in turn (XTest) and
// checks that the game's one look at the keyboard (KeyboardLayout::read) finds every SFML
// key down exactly when SFML's own isKeyPressed does, under whatever layout the server has.
// Letters the layout lacks are read at their places instead, which SFML cannot do; those
// are left to the settings test. Prints each key that differs; exits 1 if any did.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <SFML/Window/Keyboard.hpp>
#include <cstdio>
#include <vector>

#include "input/KeyboardLayout.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ostrevanne-key-reading: no X display\n");
    return 2;
  }
  KeyboardLayout layout(display);
  std::vector<sf::Keyboard::Key> keys;
  for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
    if (layout.placeOf(static_cast<sf::Keyboard::Key>(key)) == KeyboardLayout::kNoKey) {
      keys.push_back(static_cast<sf::Keyboard::Key>(key));
    }
  }
  int minCode = 0;
  int maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  int differences = 0;
  int seenDown = 0;
  for (int code = minCode; code <= maxCode; ++code) {
    XTestFakeKeyEvent(display, static_cast<unsigned>(code), True, CurrentTime);
    XSync(display, False);
    const KeyState read = layout.read(keys);
    for (const sf::Keyboard::Key key : keys) {
      const bool sfml = sf::Keyboard::isKeyPressed(key);
      seenDown += sfml ? 1 : 0;
      if (read.isDown(key) != sfml) {
        std::printf("keycode %d: SFML key %d is %s to SFML, %s to the game\n", code,
                    static_cast<int>(key), sfml ? "down" : "up", sfml ? "up" : "down");
        ++differences;
      }
    }
    XTestFakeKeyEvent(display, static_cast<unsigned>(code), False, CurrentTime);
    XSync(display, False);
  }
  // A server whose keys SFML never saw down would prove nothing.
  std::printf("%d keycodes, %zu SFML keys, %d seen down, %d differences\n", maxCode - minCode + 1,
              keys.size(), seenDown, differences);
  XCloseDisplay(display);
  return differences == 0 && seenDown > 0 ? 0 : 1;
}
