/*
 * Supplies a pass's keys: read() gathers the bound keyboard keys and the first pad, and combine()
 * merges them, or gives none without focus.
 */
#include "input/LiveKeys.h"

#include "window/GameWindow.h"

// The key list and button map are worked out once, here, so the bindings must be final by now; all
// three arguments must outlive this object.
LiveKeys::LiveKeys(const GameWindow& window, KeyboardLayout& layout, const KeyBindings& bindings)
    : window(window),
      layout(layout),
      bindings(bindings),
      keys(bindings.physicalKeys()),
      buttons(bindings.padKeys()) {}

KeyState LiveKeys::read() {
  // The focus rule is combine's, so that it is the one the tests check.
  return combine(window.focused, bindings.gameKeys(layout.read(keys)), Gamepad::readFirst(),
                 buttons);
}

KeyState LiveKeys::combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad,
                           const Gamepad::ButtonKeys& buttons) {
  KeyState keys;
  if (focused) {
    keys.held = keyboard.held | Gamepad::keys(pad, buttons).held;
  }
  return keys;
}
