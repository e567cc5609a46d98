#pragma once

#include <SFML/Window/Keyboard.hpp>

// The music's volume as the player sets it while playing: M mutes and unmutes, minus and
// equals step it down and up. Mute leaves the level as it was, for unmuting.
class Volume {
 public:
  static constexpr int kMax = 100;
  static constexpr int kStep = 10;

  // Acts on M, Hyphen and Equal; true when the volume changed.
  bool press(sf::Keyboard::Key key);

  // What the music plays at, 0 to 100.
  float gain() const { return muted ? 0.0f : static_cast<float>(level); }

  int level = kMax;
  bool muted = false;
};
