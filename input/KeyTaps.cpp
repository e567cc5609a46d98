/*
 * Collects press events in a key set and merges it into the next look, minus the keys already down
 * at the look before.
 */
#include "input/KeyTaps.h"

void KeyTaps::note(const sf::Event& event) {
  if (event.type == sf::Event::KeyPressed) {
    pressed.set(event.key.code);
  }
}

KeyState KeyTaps::seenBy(const KeyState& held) {
  KeyState seen = held;
  seen.held |= pressed.held & ~heldAtLastLook.held;
  pressed = KeyState();
  heldAtLastLook = held;
  return seen;
}
