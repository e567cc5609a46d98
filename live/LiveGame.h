#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "audio/LiveMusic.h"
#include "audio/Volume.h"
#include "config/SettingsFile.h"
#include "config/StateFile.h"
#include "desktop/ScreensaverHold.h"
#include "desktop/Screenshot.h"
#include "input/KeyBindings.h"
#include "input/KeyboardLayout.h"
#include "input/LiveKeys.h"
#include "live/LiveFrame.h"
#include "live/PauseScreen.h"
#include "live/PauseState.h"
#include "live/ReplayWatch.h"
#include "process/DisplayConnection.h"
#include "session/MusicLog.h"
#include "session/PassRecord.h"
#include "session/PassRunner.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "shell/Shell.h"
#include "window/GameWindow.h"
#include "window/x11/WindowHints.h"

struct Options;

// The game as the player runs it, on the live side of every seam, chosen here: the window,
// the keyboard and pad (or a script's keys, for --replay), the music (its calls written
// down too, for the trace). ScriptedGame is its scripted counterpart; both run their
// passes through PassRunner.
class LiveGame {
 public:
  // Checks the display, then opens the sound device (or says the game plays silent) and
  // the window, as OPTIONS shape it; with SCRIPT, its keys play. False, with error() (the
  // end of a sentence), when there is no display fit to draw on or no window.
  // SETTINGS give the player's keys, STATE the window and volume the last run left.
  bool open(const Options& options, const Script* script, const SettingsFile& settings,
            const StateFile& state);

  // Until the window closes, or the script played has no pass left.
  bool running() const { return window->isOpen() && !(replay && replay->finished()); }
  // Ends the game as the close button does: the next pass runs on a closed window.
  void close() { window->close(); }
  // One step of the loop: a pass, unless the game is paused (then the pause picture, and
  // no pass: nullptr); then what the window's own keys ask between passes (pause,
  // screenshot, volume), the window's hints and the screensaver's hold.
  const PassRecord* step();
  // Whether the pass just run is the script's own, to check against its recording: not
  // the one the watcher ended with Escape or the close button.
  bool scriptsPass() const {
    return replay && (window->isOpen() || replay->scripted.isDown(sf::Keyboard::Escape));
  }
  // What the next run starts with: the volume as it is now, and what the player did with
  // the window (F11, a resize); a mode or size an option asked for is this run's only.
  void remember(StateFile& state) const;

  // The shell whose passes run, for the trace and the recording.
  const Shell& shell() const { return *shell_; }
  // Whether the last step began a pause.
  bool pauseBegan() const { return pauseBegan_; }
  // Whether the script played, if any, has no pass left.
  bool replayFinished() const { return replay && replay->finished(); }
  // The tick of the last pass run.
  std::uint64_t lastTick() const { return runner->last.tick; }
  const std::string& error() const { return error_; }

 private:
  void openSound(const StateFile& state);
  bool openWindow(const Options& options, const StateFile& state);
  // The keys (the player's, or the script's over them) and what acts on events between
  // passes; then the shell on its seams.
  void wire(const Script* script, const SettingsFile& settings);

  // In the order they are made, and destroyed in reverse. Nothing of SFML is made before
  // the display is known to be there: SFML aborts without one.
  DisplayConnection display;
  std::optional<LiveMusic> liveMusic;
  MusicLog music;
  std::optional<GameWindow> window;
  std::optional<LiveFrame> frame;      // the window as the shell sees it
  std::optional<ReplayWatch> watcher;  // for --replay: the watcher's keys, over the frame
  std::optional<KeyboardLayout> layout;
  KeyBindings bindings;
  std::optional<LiveKeys> liveKeys;
  std::optional<ReplayKeys> replay;
  std::unique_ptr<Shell> shell_;
  Volume volume;
  std::optional<PassRunner> runner;
  // The window's own keys, which the game never sees: they act between passes.
  PauseState pause;
  std::optional<PauseScreen> pauseScreen;  // made with the window: it loads its picture
  Screenshot screenshot;
  std::optional<WindowHints> hints;
  std::optional<ScreensaverHold> screensaver;
  StateFile::WindowAtStart windowAtStart{};
  bool wasPaused = false;
  bool pauseBegan_ = false;
  std::string error_;
};
