/*
 * Turns each wanted set of keys into press and release events, sending only what differs from the
 * set held before. The route is picked once, at construction: the X server if the XTest function
 * was found, otherwise the shared scripted state. Every change then takes that one route.
 */
#include "bench/KeyHolder.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>

namespace {

bool contains(const std::vector<sf::Keyboard::Key>& keys, sf::Keyboard::Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

KeyHolder::KeyHolder(DisplayHandle display, ScriptedKeys& scripted)
    : display(display), scripted(scripted) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  void* library = display ? dlopen("libXtst.so.6", RTLD_NOW) : nullptr;
  // The library may load while the server lacks the extension, so both are checked; fakeKey stays
  // null if either fails.
  if (library && XQueryExtension(display, "XTEST", &opcode, &event, &error)) {
    fakeKey = reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent"));
  }
}

KeyHolder::~KeyHolder() {
  // Keys held through XTest stay down on the server after this process is gone.
  hold({});
}

void KeyHolder::hold(const std::vector<sf::Keyboard::Key>& next) {
  bool changed = false;
  // Releases go first: from {Right} to {Left, A}, Right goes up, then Left and A go down.
  for (sf::Keyboard::Key key : held) {
    if (!contains(next, key)) {
      send(key, false);
      changed = true;
    }
  }
  for (sf::Keyboard::Key key : next) {
    if (!contains(held, key)) {
      send(key, true);
      changed = true;
    }
  }
  // Replaced only now, because both loops compare against the old set.
  held = next;
  if (changed && live()) {
    // The game reads the key state over SFML's own connection: the server must have taken
    // these events before the pass starts.
    XSync(display, False);
  }
}

void KeyHolder::send(sf::Keyboard::Key key, bool down) {
  if (!live()) {
    scripted.held.set(key, down);
    return;
  }
  KeySym symbol = NoSymbol;
  switch (key) {
    case sf::Keyboard::Return:
      symbol = XK_Return;
      break;
    case sf::Keyboard::A:
      symbol = XK_a;
      break;
    case sf::Keyboard::S:
      symbol = XK_s;
      break;
    case sf::Keyboard::Left:
      symbol = XK_Left;
      break;
    case sf::Keyboard::Right:
      symbol = XK_Right;
      break;
    case sf::Keyboard::Down:
      symbol = XK_Down;
      break;
    // Live, a key without a case sends nothing.
    default:
      return;
  }
  // XTest takes keycodes, not symbols; its last argument is a delay, and CurrentTime is 0.
  fakeKey(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
}
