#pragma once

#include <memory>
#include <optional>

#include "session/MusicLog.h"
#include "session/OffscreenWindow.h"
#include "session/PassRecord.h"
#include "session/PassRunner.h"
#include "session/ScriptedKeys.h"
#include "shell/Shell.h"

// The game started as the program starts it, on the scripted side of every seam: an
// offscreen 512x480 target, scripted keys, the music calls logged. The replay tool, the
// in-process tests and the benchmarks all run the game through this; LiveGame is its
// live counterpart.
class ScriptedGame {
 public:
  // Needs an X display: SFML aborts the process when a texture is made without one, so
  // check first (DisplayConnection). Not ready (no shell) without an offscreen target.
  ScriptedGame();

  bool ready() const { return shell != nullptr; }

  // One pass with exactly these keys held; `music.calls` then holds the pass's calls.
  const PassRecord& pass(const KeyState& held);

  OffscreenWindow window;
  ScriptedKeys keys;
  MusicLog music;
  std::unique_ptr<Shell> shell;
  std::optional<PassRunner> runner;
};
