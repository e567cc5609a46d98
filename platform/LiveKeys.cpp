#include "platform/LiveKeys.h"

#include "platform/GameWindow.h"

LiveKeys::LiveKeys(const GameWindow& window, KeyboardLayout& layout)
    : window(window), layout(layout) {}

KeyState LiveKeys::read() {
  // The focus rule is combine's, so that it is the one the tests check.
  return combine(window.focused, layout.read(), Gamepad::readFirst());
}

KeyState LiveKeys::combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad) {
  KeyState keys;
  if (focused) {
    keys.held = keyboard.held | Gamepad::keys(pad).held;
  }
  return keys;
}
