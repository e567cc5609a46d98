/*
 * Writes play, stop and offset calls into `calls` in the order they come, before `next` gets them;
 * opening a file leaves no entry.
 */
#include "session/MusicLog.h"

#include <charconv>

void MusicLog::openFromFile(const std::string& filename) {
  if (next) {
    next->openFromFile(filename);
  }
}

void MusicLog::play() {
  calls.push_back("play");
  if (next) {
    next->play();
  }
}

void MusicLog::stop() {
  calls.push_back("stop");
  if (next) {
    next->stop();
  }
}

void MusicLog::setVolume(float level) {
  volume = level;
  if (next) {
    next->setVolume(level);
  }
}

void MusicLog::setPlayingOffset(sf::Time offset) {
  char text[32];
  // The shortest decimal that reads back as the same float.
  const auto end = std::to_chars(text, text + sizeof text, offset.asSeconds()).ptr;
  // to_chars() adds no terminator, so the string is built from the range up to `end`.
  calls.push_back("offset " + std::string(text, end));
  if (next) {
    next->setPlayingOffset(offset);
  }
}
