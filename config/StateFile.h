#pragma once

#include <SFML/System/Vector2.hpp>
#include <string>

#include "audio/Volume.h"
#include "config/IniFile.h"
#include "shell/World.h"

// What the game remembers from one run to the next (state.ini under the XDG state folder):
// full screen or not, the window's size when not full screen (never below the world's own
// 256x240), and the music's volume. Read at start; written when the game ends normally,
// atomically (a temporary file, then a rename), with only the values that differ from the
// defaults. A file that cannot be used is one line in `problem` and all the defaults, and
// is replaced at the next end.
class StateFile {
 public:
  static constexpr unsigned kMaxSide = 16384;

  // Reads the file at `path`; a missing file, or an empty path, leaves the defaults.
  void load(const std::string& path);
  // What a read file holds; `path` only names it in `problem`.
  void apply(const std::string& path, const IniFile& file);
  // Writes the file, making its folder if need be; false, with `error`, when it cannot.
  // Temporaries a killed game left beside it go first.
  bool save(const std::string& path);
  std::string text() const;

  // `size`, or the largest window at a whole scale of the world that fits on `screen`
  // when `size` does not.
  static sf::Vector2u shrunkToFit(sf::Vector2u size, sf::Vector2u screen);

  // The window a run began with: the mode it opened in, and the windowed size --scale asked
  // for (else the remembered one). What an option asked for is that run's only, so what
  // the run changes from it is the player's doing.
  struct WindowAtStart {
    bool fullScreen;
    sf::Vector2u windowedSize;
  };
  // Keeps what the player did with the window during a run (F11, a resize): a mode or a
  // size that differs from the run's start replaces the remembered one.
  void keepWindow(const WindowAtStart& start, bool fullScreenNow, sf::Vector2u windowedSizeNow);
  // `size`, each side raised to the world's own where it is smaller.
  static sf::Vector2u atLeastTheWorld(sf::Vector2u size);
  // Removes the temporaries of `path` (path.XXXXXX) that a game killed while writing left,
  // once they are older than a moment; no other file.
  static void removeStaleTemporaries(const std::string& path);

  bool fullScreen = false;
  sf::Vector2u windowSize{World::kWindowWidth, World::kWindowHeight};
  int volume = Volume::kMax;
  bool muted = false;
  std::string problem;
  std::string error;
};
