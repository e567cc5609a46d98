/*
 * Samples only the keys in kGameKeys; any other key reads as up.
 */
#include "shell/LiveKeys.h"

KeyState LiveKeys::read() {
  KeyState keys;
  for (const GameKey& k : kGameKeys) {
    keys.set(k.key, sf::Keyboard::isKeyPressed(k.key));
  }
  return keys;
}
