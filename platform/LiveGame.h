#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DisplayConnection.h"
#include "platform/GameWindow.h"
#include "platform/KeyboardLayout.h"
#include "platform/LiveKeys.h"
#include "platform/LiveMusic.h"
#include "session/MusicLog.h"
#include "session/PassRecord.h"
#include "session/PassRunner.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "shell/Shell.h"

struct Options;

// The game as the player runs it, on the live side of every seam, chosen here: the window,
// the keyboard and pad (or a script's keys, for --replay), the music (its calls written
// down too, for the trace). ScriptedGame is its scripted counterpart; both run their
// passes through PassRunner.
class LiveGame {
 public:
  // Checks the display, then opens the sound device (or says the game plays silent) and
  // the window, as OPTIONS shape it; with SCRIPT, its keys play. False, with `error` (the
  // end of a sentence), when there is no display fit to draw on or no window.
  bool open(const Options& options, const Script* script);

  // Until the window closes, or the script played has no pass left.
  bool running() const { return window->isOpen() && !(replay && replay->finished()); }
  // Ends the game as the close button does: the next pass runs on a closed window.
  void close() { window->close(); }
  const PassRecord& pass() { return runner->pass(); }

  // In the order they are made, and destroyed in reverse. Nothing of SFML is made before
  // the display is known to be there: SFML aborts without one.
  DisplayConnection display;
  std::optional<LiveMusic> liveMusic;
  MusicLog music;
  std::optional<GameWindow> window;
  std::optional<KeyboardLayout> layout;
  std::optional<LiveKeys> player;
  std::optional<ReplayKeys> replay;
  std::unique_ptr<Shell> shell;
  std::optional<PassRunner> runner;
  std::string error;
};
