#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <bitset>

// Where key states come from. The game reads the live keyboard on every call; the replay
// tool and the tests switch to a script, which holds the same keys for every read of one
// pass. Either way each read is a fresh read at the moment of the call.
class Keys {
 public:
  static bool isDown(sf::Keyboard::Key key);

  static bool scripted;
  static std::bitset<sf::Keyboard::KeyCount> held;
};
