#pragma once

// The sound libraries' own lines on standard error: ALSA's and OpenAL Soft's, which on a
// machine without a sound device say so in ten lines of their internals before the game's
// own "no sound device" line. quiet() hides them, unless OSTREVANNE_DEBUG asks for them
// (base/LibraryLines.h), or the player set ALSOFT_LOGLEVEL; call it before the
// sound device is first looked for. The way to hide them is the system's: linux/ holds
// Linux's (ALSA), win32/ Windows' (OpenAL Soft's alone).
namespace SoundNoise {

void quiet();

}  // namespace SoundNoise
