#include "input/KeyboardLayout.h"

#include <algorithm>
#include <iterator>

// SFML reads a letter on Windows by its virtual-key code, which a Latin layout puts on the
// key that carries the letter (A where AZERTY has it) and every other layout on the key at
// the letter's place on a US keyboard: what the X side finds with its key names. So every
// key is SFML's here.
KeyboardLayout::KeyboardLayout(DisplayHandle display) : display(display), changes(display) {
  lookUp();
}

void KeyboardLayout::lookUp() {
  std::fill(std::begin(physicalLetters), std::end(physicalLetters), kNoKey);
}

int KeyboardLayout::placeOf(sf::Keyboard::Key) const {
  return kNoKey;
}

KeyState KeyboardLayout::read(const std::vector<sf::Keyboard::Key>& keys) {
  KeyState held;
  for (const sf::Keyboard::Key key : keys) {
    held.set(key, sf::Keyboard::isKeyPressed(key));
  }
  return held;
}
