/*
 * Adds the presses noted between two looks to what is held at the look, then clears them so that
 * each counts for one pass.
 */
#include "input/KeyTaps.h"

void KeyTaps::note(const sf::Event& event) {
  if (event.type == sf::Event::KeyPressed) {
    pressed.set(event.key.code);
  }
}

KeyState KeyTaps::seenBy(const KeyState& held) {
  KeyState seen = held;
  // A key down at the last look is masked out, since its event may arrive late.
  seen.held |= pressed.held & ~heldAtLastLook.held;
  pressed = KeyState();
  heldAtLastLook = held;
  return seen;
}

void PadTaps::down(int button) {
  if (button >= 0 && button < Gamepad::kButtonCount) {
    wentDown.set(static_cast<std::size_t>(button));
  }
}

Gamepad::State PadTaps::seenBy(const Gamepad::State& held, std::vector<int>& pressed) {
  Gamepad::State seen = held;
  pressed.clear();
  for (std::size_t b = 0; b < seen.buttons.size(); ++b) {
    // A pad gone since takes its presses with it.
    const bool tapped = wentDown[b] && held.connected;
    if (tapped || (held.buttons[b] && !heldAtLastRead.buttons[b])) {
      pressed.push_back(static_cast<int>(b));
    }
    seen.buttons[b] = held.buttons[b] || tapped;
  }
  wentDown.reset();
  // Keeps held, not seen: a tap must not pass for a button still down.
  heldAtLastRead = held;
  return seen;
}
