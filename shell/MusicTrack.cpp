/*
 * Passes music calls to an sf::Music that exists only when sound was enabled, and notes play, stop
 * and offset calls in a list when there is one.
 */
#include "shell/MusicTrack.h"

#include <charconv>

bool MusicTrack::soundEnabled = false;

// The flag is read at construction, so raising it later gives this track no music.
MusicTrack::MusicTrack() {
  if (soundEnabled) {
    music.emplace();
  }
}

void MusicTrack::openFromFile(const std::string& filename) {
  if (music) {
    music->openFromFile(filename);
  }
}

void MusicTrack::play() {
  if (calls) {
    calls->push_back("play");
  }
  if (music) {
    music->play();
  }
}

void MusicTrack::stop() {
  if (calls) {
    calls->push_back("stop");
  }
  if (music) {
    music->stop();
  }
}

void MusicTrack::setPlayingOffset(sf::Time offset) {
  if (calls) {
    char text[32];
    // to_chars writes no terminating zero, so the end pointer bounds the text; 1.5 seconds becomes
    // "offset 1.5".
    auto end = std::to_chars(text, text + sizeof text, offset.asSeconds()).ptr;
    calls->push_back("offset " + std::string(text, end));
  }
  if (music) {
    music->setPlayingOffset(offset);
  }
}
