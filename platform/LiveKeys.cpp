#include "platform/LiveKeys.h"

#include "platform/GameWindow.h"

LiveKeys::LiveKeys(const GameWindow& window, const KeyboardLayout& layout,
                   const KeyBindings& bindings)
    : window(window),
      layout(layout),
      bindings(bindings),
      keys(bindings.physicalKeys()),
      buttons(bindings.padKeys()) {}

KeyState LiveKeys::read() {
  if (!window.focused) {
    return KeyState();
  }
  return combine(true, bindings.gameKeys(layout.read(keys)), Gamepad::readFirst(), buttons);
}

KeyState LiveKeys::combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad,
                           const Gamepad::ButtonKeys& buttons) {
  KeyState keys;
  if (focused) {
    keys.held = keyboard.held | Gamepad::keys(pad, buttons).held;
  }
  return keys;
}
