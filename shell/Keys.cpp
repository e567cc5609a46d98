/*
 * Answers each key query from the scripted set or from the live keyboard.
 */
#include "shell/Keys.h"

bool Keys::scripted = false;
std::bitset<sf::Keyboard::KeyCount> Keys::held;

bool Keys::isDown(sf::Keyboard::Key key) {
  if (scripted) {
    // Unknown is -1, so the range test must come before the index.
    return key >= 0 && key < sf::Keyboard::KeyCount && held[key];
  }
  return sf::Keyboard::isKeyPressed(key);
}
