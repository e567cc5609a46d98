#pragma once

#include <SFML/System/Vector2.hpp>
#include <string>

#include "audio/Volume.h"
#include "config/IniFile.h"
#include "shell/World.h"

// What the game remembers from one run to the next (state.ini under the XDG state folder):
// full screen or not, the window's size when not full screen, and the music's volume.
// Read at start; written when the game ends normally, atomically (a temporary file, then
// a rename), with only the values that differ from the defaults. A file that cannot be
// used is one line in `problem` and all the defaults, and is replaced at the next end.
class StateFile {
 public:
  static constexpr unsigned kMaxSide = 16384;

  // Reads the file at `path`; a missing file, or an empty path, leaves the defaults.
  void load(const std::string& path);
  // What a read file holds; `path` only names it in `problem`.
  void apply(const std::string& path, const IniFile& file);
  // Writes the file, making its folder if need be; false, with `error`, when it cannot.
  bool save(const std::string& path);
  std::string text() const;

  // `size`, or the largest window at a whole scale of the world that fits on `screen`
  // when `size` does not.
  static sf::Vector2u shrunkToFit(sf::Vector2u size, sf::Vector2u screen);

  bool fullScreen = false;
  sf::Vector2u windowSize{World::kWindowWidth, World::kWindowHeight};
  int volume = Volume::kMax;
  bool muted = false;
  std::string problem;
  std::string error;
};
