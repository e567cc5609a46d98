#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <optional>
#include <string>
#include <vector>

// How the live window's own text names the player's keys and pad buttons ("P OR PAUSE",
// "BUTTON 6"). The pad's part stands here alone, for the pad reading to re-point.
namespace KeyWords {

// Whether a pad is connected now: its button is then named beside the keys.
bool padConnected();
// A pad button as the text names it.
std::string padButton(unsigned button);
// KEYS, then BUTTON when there is one, joined by OR: "P OR PAUSE OR BUTTON 6".
std::string either(const std::vector<sf::Keyboard::Key>& keys, std::optional<unsigned> button);

}  // namespace KeyWords
