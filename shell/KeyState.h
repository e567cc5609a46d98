#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <bitset>

// The keys held during one pass. The game reads them only through this: a tick is a
// function of the game's state and the pass's keys, whichever side produced them.
class KeyState {
 public:
  bool isDown(sf::Keyboard::Key key) const {
    return key >= 0 && key < sf::Keyboard::KeyCount && held[key];
  }
  void set(sf::Keyboard::Key key, bool down = true) {
    if (key >= 0 && key < sf::Keyboard::KeyCount) {
      held[key] = down;
    }
  }
  bool operator==(const KeyState& other) const { return held == other.held; }
  bool operator!=(const KeyState& other) const { return held != other.held; }

  std::bitset<sf::Keyboard::KeyCount> held;
};

// The seven keys the game reads, by the names scripts and recordings give them, in the
// order a recording writes them.
struct GameKey {
  const char* name;
  sf::Keyboard::Key key;
};
inline constexpr GameKey kGameKeys[] = {
    {"Return", sf::Keyboard::Return}, {"Escape", sf::Keyboard::Escape},
    {"A", sf::Keyboard::A},           {"S", sf::Keyboard::S},
    {"Left", sf::Keyboard::Left},     {"Right", sf::Keyboard::Right},
    {"Down", sf::Keyboard::Down},
};
