#pragma once

#include <SFML/Window/Event.hpp>
#include <array>
#include <chrono>

// The desktop's repeat of a held key is a release and a press sent together. SFML drops it
// only when it reads both at once. At rest the game reads the window the moment the release
// comes, and may see the press apart (P held would resume the pause it began): then a press
// this soon after its key's release is the repeat's, as no hand is so quick. In play the
// events of a pass are read together, and scripts' quick presses stay presses.
class KeyRepeats {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kGap = std::chrono::milliseconds(10);

  // Takes EVENT, read at NOW; true for a press the repeat made while the game was RESTING.
  bool repeats(const sf::Event& event, bool resting, Clock::time_point now) {
    // Only a key event holds a key: the event is a union.
    if ((event.type != sf::Event::KeyReleased && event.type != sf::Event::KeyPressed) ||
        event.key.code < 0 || event.key.code >= sf::Keyboard::KeyCount) {
      return false;
    }
    Clock::time_point& last = released[static_cast<std::size_t>(event.key.code)];
    if (event.type == sf::Event::KeyReleased) {
      last = now;
      return false;
    }
    return resting && now - last < kGap;
  }

 private:
  std::array<Clock::time_point, sf::Keyboard::KeyCount> released{};
};
