#pragma once

#include <SFML/System/Time.hpp>
#include <string>

// Where a level's music calls go.
//   live:    LiveMusic (an sf::Music, or silence on a machine without a sound device)
//   logging: MusicLog (writes each call down for the trace, and passes it on if asked)
class MusicTrack {
 public:
  virtual void openFromFile(const std::string& filename) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void setPlayingOffset(sf::Time offset) = 0;
  // 0 to 100, as the player sets it; the levels never call it.
  virtual void setVolume(float volume) = 0;

 protected:
  ~MusicTrack() = default;
};
