#include "audio/SoundNoise.h"

#include <dlfcn.h>

#include <cstdlib>

#include "base/LibraryLines.h"

namespace {

// ALSA's error handler, as snd_lib_error_set_handler takes it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SoundNoise::quiet() {
  if (LibraryLines::asWritten()) {
    return;
  }
  // OpenAL Soft reads its log level when its first device is opened.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft loads ALSA itself, later; loaded here first, it is the same library then,
  // with this handler. Without ALSA there is nothing to hide.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(ignoreAlsa);
    }
  }
}
