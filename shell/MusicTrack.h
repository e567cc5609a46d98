#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/System/Time.hpp>
#include <optional>
#include <string>
#include <vector>

// Where a level's music calls go: an sf::Music when the machine has a sound device, and
// nothing at all when it has none (an sf::Music without a device makes OpenAL flood
// stderr and spin a core). When `calls` is set, each call is also written down, which is
// how the replay tool traces the music.
class MusicTrack {
 public:
  MusicTrack();

  void openFromFile(const std::string& filename);
  void play();
  void stop();
  void setPlayingOffset(sf::Time offset);

  // Decided once at start-up, before any level exists; off unless the game turns it on.
  static bool soundEnabled;

  std::optional<sf::Music> music;
  std::vector<std::string>* calls = nullptr;
};
