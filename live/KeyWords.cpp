/*
 * Words the player's keys and pad buttons in capitals for on-screen text, and looks through SFML's
 * joystick slots for a connected pad.
 */
#include "live/KeyWords.h"

#include <SFML/Window/Joystick.hpp>
#include <cctype>

#include "input/KeyBindings.h"

namespace KeyWords {

bool padConnected() {
  for (unsigned pad = 0; pad < sf::Joystick::Count; ++pad) {
    if (sf::Joystick::isConnected(pad)) {
      return true;
    }
  }
  return false;
}

std::string padButton(unsigned button) {
  return "BUTTON " + std::to_string(button);
}

std::string either(const std::vector<sf::Keyboard::Key>& keys, std::optional<unsigned> button) {
  std::string words;
  const auto add = [&words](const std::string& word) {
    // No OR before the first word, so no keys and no button give an empty string.
    words += (words.empty() ? "" : " OR ") + word;
  };
  for (const sf::Keyboard::Key key : keys) {
    std::string name = KeyBindings::nameOf(key);
    for (char& letter : name) {
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    add(name);
  }
  // Tests presence, not value: button 0 is still named, as "BUTTON 0".
  if (button) {
    add(padButton(*button));
  }
  return words;
}

}  // namespace KeyWords
