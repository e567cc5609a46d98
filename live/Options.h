#pragma once

#include <string>

#include "shell/World.h"

// The game's command line. Read before anything else is touched, so that a bad option is
// answered the same with or without a display.
struct Options {
  static constexpr unsigned kMaxScale = 8;

  // False, with `error` naming the option, on anything it does not know.
  bool parse(int argc, char** argv);
  // The help: the options, the keys, and where this run's settings, state and log files
  // are.
  static std::string usage(const std::string& settingsPath, const std::string& statePath,
                           const std::string& logPath);
  // The largest scale from 1 to ASKED whose window (scale*256 by scale*240) fits a screen of
  // WIDTH by HEIGHT; 1 when none does.
  static unsigned fittingScale(unsigned asked, unsigned width, unsigned height);

  std::string recordPath;  // empty: none
  std::string tracePath;
  std::string replayPath;
  bool fullScreen = false;
  unsigned scale = 0;  // 0: the window of 512x480
  bool help = false;
  bool version = false;
  std::string error;
};
