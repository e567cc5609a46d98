#include "input/KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// Where each letter sits on a standard keyboard, by XKB key name, A to Z.
const char* const kLetterPlaces[26] = {
    "AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05", "AC06", "AD08",
    "AC07", "AC08", "AC09", "AB07", "AB06", "AD09", "AD10", "AD01", "AD04",
    "AC02", "AD05", "AD07", "AB04", "AD02", "AB02", "AD06", "AB01",
};

// For each letter that no key carries, the keycode at its place (kNoKey for the others,
// and where the server has no key names). One look at the keyboard's names for all of
// them; an X error on the way (a server without the names, say) means no such key, since
// Xlib's own handler would end the program.
void findPlaces(Display* display, int (&places)[26]) {
  std::fill(std::begin(places), std::end(places), KeyboardLayout::kNoKey);
  bool missing = false;
  for (int letter = 0; display && letter < 26; ++letter) {
    missing = missing || XKeysymToKeycode(display, XK_a + letter) == 0;
  }
  if (!missing) {
    return;
  }
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(ignoreError);
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  const bool named = keyboard && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success;
  XSync(display, False);
  XSetErrorHandler(previous);
  for (int letter = 0; letter < 26 && named && keyboard->names && keyboard->names->keys; ++letter) {
    if (XKeysymToKeycode(display, XK_a + letter) != 0) {
      continue;
    }
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
      if (std::strncmp(keyboard->names->keys[code].name, kLetterPlaces[letter], XkbKeyNameLength) ==
          0) {
        places[letter] = code;
        break;
      }
    }
  }
  if (keyboard) {
    XkbFreeKeyboard(keyboard, 0, True);
  }
}

}  // namespace

KeyboardLayout::KeyboardLayout(_XDisplay* display) : display(display), changes(display) {
  lookUp();
}

void KeyboardLayout::lookUp() {
  findPlaces(display, physicalLetters);
}

int KeyboardLayout::placeOf(sf::Keyboard::Key key) const {
  if (key < sf::Keyboard::A || key > sf::Keyboard::Z) {
    return kNoKey;
  }
  return physicalLetters[key - sf::Keyboard::A];
}

KeyState KeyboardLayout::read(const std::vector<sf::Keyboard::Key>& keys) {
  if (changes.changed()) {
    lookUp();
  }
  char state[32] = {};
  bool looked = false;
  KeyState held;
  for (const sf::Keyboard::Key key : keys) {
    const int physical = placeOf(key);
    if (physical == kNoKey) {
      held.set(key, sf::Keyboard::isKeyPressed(key));
      continue;
    }
    if (!looked) {
      XQueryKeymap(display, state);
      looked = true;
    }
    held.set(key, (state[physical / 8] & (1 << (physical % 8))) != 0);
  }
  return held;
}
