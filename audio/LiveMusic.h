#pragma once

#include <SFML/Audio/Music.hpp>
#include <optional>

#include "shell/MusicTrack.h"

// The live side of the music: an sf::Music when the machine has a sound device, and no
// audio object at all when it has none (an sf::Music without a device makes OpenAL flood
// stderr and spin a core for as long as a stream "plays"). The device is looked for once,
// when this is made, before any level exists.
class LiveMusic : public MusicTrack {
 public:
  LiveMusic();

  bool silent() const { return !music.has_value(); }

  void openFromFile(const std::string& filename) override;
  void play() override;
  void stop() override;
  void setPlayingOffset(sf::Time offset) override;
  void setVolume(float volume) override;

  // For a pause: the music that plays waits where it is, and goes on from there. Not a
  // call of the game's, so not in the trace.
  void hold();
  void release();

  std::optional<sf::Music> music;
  bool held = false;
};
