#include "input/KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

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

// The symbol SFML looks each key up by (its own table): a key is down when the keycode
// that carries the symbol is.
KeySym symbolOf(sf::Keyboard::Key key) {
  using K = sf::Keyboard;
  if (key >= K::A && key <= K::Z) {
    return XK_a + static_cast<KeySym>(key - K::A);
  }
  if (key >= K::Num0 && key <= K::Num9) {
    return XK_0 + static_cast<KeySym>(key - K::Num0);
  }
  if (key >= K::F1 && key <= K::F15) {
    return XK_F1 + static_cast<KeySym>(key - K::F1);
  }
  // clang-format off
  static const std::pair<sf::Keyboard::Key, KeySym> kOthers[] = {
      {K::Escape, XK_Escape}, {K::LControl, XK_Control_L}, {K::LShift, XK_Shift_L},
      {K::LAlt, XK_Alt_L}, {K::LSystem, XK_Super_L}, {K::RControl, XK_Control_R},
      {K::RShift, XK_Shift_R}, {K::RAlt, XK_Alt_R}, {K::RSystem, XK_Super_R},
      {K::Menu, XK_Menu}, {K::LBracket, XK_bracketleft}, {K::RBracket, XK_bracketright},
      {K::Semicolon, XK_semicolon}, {K::Comma, XK_comma}, {K::Period, XK_period},
      {K::Quote, XK_apostrophe}, {K::Slash, XK_slash}, {K::Backslash, XK_backslash},
      {K::Tilde, XK_grave}, {K::Equal, XK_equal}, {K::Hyphen, XK_minus}, {K::Space, XK_space},
      {K::Enter, XK_Return}, {K::Backspace, XK_BackSpace}, {K::Tab, XK_Tab},
      {K::PageUp, XK_Prior}, {K::PageDown, XK_Next}, {K::End, XK_End}, {K::Home, XK_Home},
      {K::Insert, XK_Insert}, {K::Delete, XK_Delete}, {K::Add, XK_KP_Add},
      {K::Subtract, XK_KP_Subtract}, {K::Multiply, XK_KP_Multiply}, {K::Divide, XK_KP_Divide},
      {K::Left, XK_Left}, {K::Right, XK_Right}, {K::Up, XK_Up}, {K::Down, XK_Down},
      {K::Numpad0, XK_KP_Insert}, {K::Numpad1, XK_KP_End}, {K::Numpad2, XK_KP_Down},
      {K::Numpad3, XK_KP_Page_Down}, {K::Numpad4, XK_KP_Left}, {K::Numpad5, XK_KP_Begin},
      {K::Numpad6, XK_KP_Right}, {K::Numpad7, XK_KP_Home}, {K::Numpad8, XK_KP_Up},
      {K::Numpad9, XK_KP_Page_Up}, {K::Pause, XK_Pause},
  };
  // clang-format on
  for (const auto& [other, symbol] : kOthers) {
    if (other == key) {
      return symbol;
    }
  }
  return NoSymbol;
}

}  // namespace

KeyboardLayout::KeyboardLayout(DisplayHandle display) : display(display), changes(display) {
  lookUp();
}

void KeyboardLayout::lookUp() {
  findPlaces(display, physicalLetters);
  for (int key = 0; display && key < sf::Keyboard::KeyCount; ++key) {
    int code = placeOf(static_cast<sf::Keyboard::Key>(key));
    if (code == kNoKey) {
      const KeySym symbol = symbolOf(static_cast<sf::Keyboard::Key>(key));
      code = symbol == NoSymbol ? kNoKey : XKeysymToKeycode(display, symbol);
    }
    codes[static_cast<std::size_t>(key)] = code;
  }
}

int KeyboardLayout::placeOf(sf::Keyboard::Key key) const {
  if (key < sf::Keyboard::A || key > sf::Keyboard::Z) {
    return kNoKey;
  }
  return physicalLetters[key - sf::Keyboard::A];
}

KeyState KeyboardLayout::read(const std::vector<sf::Keyboard::Key>& keys) {
  KeyState held;
  if (!display) {
    for (const sf::Keyboard::Key key : keys) {
      held.set(key, sf::Keyboard::isKeyPressed(key));
    }
    return held;
  }
  if (changes.changed()) {
    lookUp();
  }
  // One look at the whole keyboard for every key: SFML's isKeyPressed asks the server
  // afresh for each, a round trip apiece, many a pass. Each key is read where SFML would
  // read it (its symbol's keycode), or at its place for a letter the layout lacks, as the
  // last look-up found them.
  char state[32] = {};
  XQueryKeymap(display, state);
  for (const sf::Keyboard::Key key : keys) {
    const int code =
        key >= 0 && key < sf::Keyboard::KeyCount ? codes[static_cast<std::size_t>(key)] : kNoKey;
    held.set(key, code != kNoKey && (state[code / 8] & (1 << (code % 8))) != 0);
  }
  return held;
}
