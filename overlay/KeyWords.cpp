/*
 * Puts the names of keys and pad buttons into words for on-screen lines, such as the pause sign's,
 * joining the choices with OR.
 */
#include "overlay/KeyWords.h"

#include <cctype>

#include "input/Gamepad.h"
#include "input/KeyBindings.h"

namespace KeyWords {

namespace {

std::string capitals(std::string word) {
  for (char& letter : word) {
    // toupper() is undefined for a negative char, hence the step through unsigned char.
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  return word;
}

}  // namespace

std::string padButton(int button) {
  const std::string name = Gamepad::nameOf(button);
  return button < Gamepad::kNamed ? "BUTTON " + name : capitals(name);
}

// Keys come first in their given order, then the button. No keys and no button give an empty
// string.
std::string either(const std::vector<sf::Keyboard::Key>& keys, std::optional<int> button) {
  std::string words;
  const auto add = [&words](const std::string& word) {
    words += (words.empty() ? "" : " OR ") + word;
  };
  for (const sf::Keyboard::Key key : keys) {
    add(capitals(KeyBindings::nameOf(key)));
  }
  // Tests whether there is a button, not its number, so button 0 is named too.
  if (button) {
    add(padButton(*button));
  }
  return words;
}

}  // namespace KeyWords
