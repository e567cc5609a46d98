#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <optional>
#include <string>
#include <vector>

// How the live window's own text names the player's keys and pad buttons ("P OR PAUSE",
// "BACK", "BUTTON 6" for a pad SDL does not know).
namespace KeyWords {

// A pad button as the text names it: Gamepad's name, in capitals.
std::string padButton(int button);
// KEYS, then BUTTON when there is one, joined by OR: "P OR PAUSE OR BACK".
std::string either(const std::vector<sf::Keyboard::Key>& keys, std::optional<int> button);

}  // namespace KeyWords
