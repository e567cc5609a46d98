#include "audio/SoundNoise.h"

#include "base/Files.h"
#include "base/LibraryLines.h"

// Windows has no ALSA: OpenAL Soft's lines are the only ones to hide.
void SoundNoise::quiet() {
  if (LibraryLines::asWritten()) {
    return;
  }
  // OpenAL Soft reads its log level when its first device is opened.
  if (!Files::variable("ALSOFT_LOGLEVEL")) {
    Files::setVariable("ALSOFT_LOGLEVEL", "0");
  }
}
