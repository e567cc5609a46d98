#include "input/LiveKeys.h"

#include "window/GameWindow.h"

LiveKeys::LiveKeys(const GameWindow& window, KeyboardLayout& layout, const KeyBindings& bindings,
                   const LivePads& pads)
    : window(window),
      layout(layout),
      bindings(bindings),
      pads(pads),
      keys(bindings.physicalKeys()),
      buttons(bindings.padKeys()) {}

KeyState LiveKeys::read() {
  if (!window.focused) {
    // No key of another program's plays the game, so the keyboard is not looked at: a look
    // is a round trip to the X server, and a game left playing in the background should
    // cost little. No press from before the focus went counts after it.
    taps.forget();
    return combine(false, KeyState(), pads.first(), buttons);
  }
  // The focus rule is combine's, so that it is the one the tests check.
  return combine(window.focused, bindings.gameKeys(taps.seenBy(layout.read(keys))), pads.first(),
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
