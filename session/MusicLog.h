#pragma once

#include <string>
#include <vector>

#include "shell/MusicTrack.h"

// The logging side of the music: each call is written into `calls` ("play", "stop",
// "offset 8.556"), then handed to `next` when there is one (the live game's trace logs
// the music it plays). Whoever traces clears `calls` before each pass.
class MusicLog : public MusicTrack {
 public:
  explicit MusicLog(MusicTrack* next = nullptr) : next(next) {}

  void openFromFile(const std::string& filename) override;
  void play() override;
  void stop() override;
  void setPlayingOffset(sf::Time offset) override;
  // Kept in `volume` and passed on, but not written down: the player's volume is no part
  // of the trace.
  void setVolume(float volume) override;

  MusicTrack* next;
  float volume = 100.0f;
  std::vector<std::string> calls;
};
