/*
 * Reads the game keys through SFML, except that A or S comes from the X keymap by keycode when the
 * layout has no key for that letter. lookUp() settles the two keycodes at construction and again
 * when the watch reports a change, and read() relies on them.
 */
#include "platform/KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The keycode whose XKB name is `name` (four characters at most), or kNoKey. An X error on
// the way (a server without the names, say) means no such key; Xlib's own handler would
// end the program.
int keycodeNamed(Display* display, const char* name) {
  // Errors of earlier requests still reach the old handler this way; only this lookup's are
  // ignored.
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(ignoreError);
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  const bool named = keyboard && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success;
  // X errors arrive late: wait for them before the old handler, which could end the program,
  // returns.
  XSync(display, False);
  XSetErrorHandler(previous);
  int found = KeyboardLayout::kNoKey;
  if (named && keyboard->names && keyboard->names->keys) {
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
      // A four-character name fills its field without a terminator, so the comparison is bounded.
      if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0) {
        found = code;
        break;
      }
    }
  }
  if (keyboard) {
    XkbFreeKeyboard(keyboard, 0, True);
  }
  return found;
}

int fallbackFor(Display* display, KeySym letter, const char* place) {
  // A letter the layout has gives kNoKey, which leaves it to SFML.
  if (!display || XKeysymToKeycode(display, letter) != 0) {
    return KeyboardLayout::kNoKey;
  }
  return keycodeNamed(display, place);
}

}  // namespace

KeyboardLayout::KeyboardLayout(_XDisplay* display) : display(display), watch(display) {
  lookUp();
}

void KeyboardLayout::lookUp() {
  physicalA = fallbackFor(display, XK_a, "AC01");
  physicalS = fallbackFor(display, XK_s, "AC02");
}

KeyState KeyboardLayout::read() {
  if (watch.changed()) {
    lookUp();
  }
  char state[32] = {};
  if (physicalA != kNoKey || physicalS != kNoKey) {
    XQueryKeymap(display, state);
  }
  const auto physicalDown = [&state](int code) {
    // The keymap holds one bit a keycode: code 38 is bit 6 of byte 4.
    return (state[code / 8] & (1 << (code % 8))) != 0;
  };
  KeyState keys;
  for (const GameKey& k : kGameKeys) {
    const int physical =
        k.key == sf::Keyboard::A ? physicalA : (k.key == sf::Keyboard::S ? physicalS : kNoKey);
    keys.set(k.key,
             physical == kNoKey ? sf::Keyboard::isKeyPressed(k.key) : physicalDown(physical));
  }
  return keys;
}
