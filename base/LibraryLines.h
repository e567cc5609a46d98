#pragma once

#include <cstdlib>

// The libraries' own lines on standard error (ALSA's, OpenAL's, SFML's) are hidden or put
// in the game's words, unless OSTREVANNE_DEBUG is set to anything but the empty string:
// then they are shown as the libraries write them, for a bug report.
namespace LibraryLines {

inline bool asWritten() {
  const char* debug = std::getenv("OSTREVANNE_DEBUG");
  return debug && *debug;
}

}  // namespace LibraryLines
