#include "platform/LiveKeys.h"

#include "platform/GameWindow.h"

LiveKeys::LiveKeys(const GameWindow& window, const KeyboardLayout& layout)
    : window(window), layout(layout) {}

KeyState LiveKeys::read() {
  if (!window.focused) {
    return KeyState();
  }
  return combine(true, layout.read(), Gamepad::readFirst());
}

KeyState LiveKeys::combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad) {
  KeyState keys;
  if (focused) {
    keys.held = keyboard.held | Gamepad::keys(pad).held;
  }
  return keys;
}
