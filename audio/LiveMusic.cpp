#include "audio/LiveMusic.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include "audio/SoundNoise.h"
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

// Stops or starts again the sound device's own mixing, where OpenAL can: its thread
// otherwise wakes some 80 times a second with nothing to play.
void pauseDevice(bool pause) {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    return;
  }
  const char* entry = pause ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  const auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, entry));
  if (call) {
    call(device);
  }
}

}  // namespace

LiveMusic::LiveMusic() {
  SoundNoise::quiet();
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

void LiveMusic::hold() {
  if (!music) {
    return;
  }
  // Stopped, not paused: a paused stream's thread still wakes every few milliseconds.
  if (music->getStatus() == sf::Music::Playing) {
    heldAt = music->getPlayingOffset();
    music->stop();
    held = true;
  }
  if (restDevice) {
    pauseDevice(true);
    deviceHeld = true;
  }
}

void LiveMusic::release() {
  if (deviceHeld) {
    deviceHeld = false;
    pauseDevice(false);
  }
  if (held) {
    held = false;
    // Seeked while stopped, the stream starts from there.
    music->setPlayingOffset(heldAt);
    music->play();
  }
}
