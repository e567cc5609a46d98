#include "audio/SoundNoise.h"

#include <cstdlib>

#include "base/LibraryLines.h"

// Windows has no ALSA: OpenAL Soft's lines are the only ones to hide.
void SoundNoise::quiet() {
  if (LibraryLines::asWritten()) {
    return;
  }
  // OpenAL Soft reads its log level when its first device is opened.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
}
