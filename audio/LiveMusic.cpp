/*
 * Wraps an sf::Music that the constructor creates only if a sound device opens; the calls below
 * test for it and do nothing without it. hold() and release() share the held flag, so a pause
 * resumes only what it paused itself.
 */
#include "audio/LiveMusic.h"

#include <AL/alc.h>

#include "base/DataFile.h"

namespace {

bool soundDeviceAvailable() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    return false;
  }
  alcCloseDevice(device);
  return true;
}

}  // namespace

LiveMusic::LiveMusic() {
  if (soundDeviceAvailable()) {
    music.emplace();
  }
}

void LiveMusic::openFromFile(const std::string& filename) {
  if (music) {
    DataFile(filename, DataFile::kMusic).openIn(*music);
  }
}

void LiveMusic::play() {
  if (music) {
    music->play();
  }
}

void LiveMusic::stop() {
  if (music) {
    music->stop();
  }
}

void LiveMusic::setVolume(float volume) {
  if (music) {
    music->setVolume(volume);
  }
}

void LiveMusic::setPlayingOffset(sf::Time offset) {
  if (music) {
    music->setPlayingOffset(offset);
  }
}

// Music that is stopped or already paused leaves held as it was.
void LiveMusic::hold() {
  if (music && music->getStatus() == sf::Music::Playing) {
    music->pause();
    held = true;
  }
}

void LiveMusic::release() {
  if (held) {
    held = false;
    music->play();
  }
}
