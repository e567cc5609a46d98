#pragma once

#include <chrono>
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
#include "input/LivePads.h"
#include "live/LiveFrame.h"
#include "live/PauseState.h"
#include "live/ReplayWatch.h"
#include "overlay/Notices.h"
#include "overlay/PauseScreen.h"
#include "overlay/PixelText.h"
#include "overlay/TitlePrompt.h"
#include "overlay/WatchState.h"
#include "process/DisplayConnection.h"
#include "session/MusicLog.h"
#include "session/PassRecord.h"
#include "session/PassRunner.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "shell/Shell.h"
#include "window/GameWindow.h"
#include "window/WindowHints.h"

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
  // no pass: nullptr); then what the window's own keys asked (the pause begun or ended,
  // the screenshots), the window's hints and the screensaver's hold.
  const PassRecord* step();
  // Whether the pass just run is the script's own, to check against its recording: not
  // the one the watcher ended with Escape or the close button.
  bool scriptsPass() const {
    return replay && (window->isOpen() || replay->scripted.isDown(sf::Keyboard::Escape));
  }
  // A short notice in the window's corner (overlay/Notices), unless the player turned them off.
  void notify(const std::string& text) { notices->show(text); }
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
  // The window's own text over each presented frame: the notices, the title's prompt and
  // the watcher's state.
  void drawOverlay(sf::RenderTarget& target, const GameWindow::Picture& picture);
  // Whether the overlay drawn last is out of date now (for a picture at rest).
  bool overlayChanged() const;
  // The watcher's state as the picture shows it now: while the watching is paused, and for
  // a while after each of its keys; else nothing. At NOW.
  std::string watchSaying(
      std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) const;
  // Whether no pass is to come until a watcher's key: the frame kept is the one shown.
  bool watchRests() const { return watcher && watcher->paused && watcher->steps == 0; }
  // Instead of a pass while the watching is paused: the kept frame and the overlay, drawn
  // again only when they would look otherwise.
  void watchIdle();

  // One turn of the paused window: the window keeps answering (F11, resizing, the close
  // button; Escape quits) and shows the frame it was paused on with the pause sign over
  // it. No pass runs. At rest: the picture is drawn once, then again only when the window
  // asks for it (GameWindow::pictureDue), when the overlay changes (a notice come or gone)
  // or the sign would say otherwise (a pad come or gone); between events the game waits
  // on the X connection.
  void restPaused();
  // At the start and the end of a pause: the music waits where it was, and the pacer
  // starts afresh on resume.
  void pauseChanged(bool paused);
  // The sign's line: the pause keys, and the pad's button while a pad is connected.
  std::string signLine() const;
  // Whether the paused picture drawn last is out of date.
  bool pausedStale() const;
  // The kept frame, the sign with LINE (none when empty) and the overlay, presented.
  void drawAtRest(const std::string& line);

  // The longest wait at rest between two looks at the pads, which no X event announces.
  static constexpr int kRestMs = 100;
  // The title prompt's words.
  std::string promptSaying() const;
  // What the pass's picture is made of (LiveFrame::pictureKey): the title's draw state and
  // what the overlay shows; none on stage one, which is drawn every pass.
  std::optional<std::string> pictureKey();
  // A pad plugged in or out. SFML's events say so for now; the pad reading may call it.
  // A pad plugged in or gone: its line (LivePads::notice) on standard error and on screen.
  void padChanged(const std::string& line);
  // The lines of F12's pictures, as notices.
  void noteScreenshots(const std::vector<std::string>& lines);

  // The one handler of the window's events between passes: the pause, F11 and Alt+Enter,
  // F12, the volume and the watcher's keys (WindowKeys), the screensaver's input, and the
  // game keys' presses for the next pass (KeyTaps). A key held is one event: the window
  // turns the desktop's auto-repeat off.
  void handle(const sf::Event& event);
  void toggleFullScreen();
  // F12 pressed: true when a screenshot is asked for (taken once its frame is kept).
  bool askScreenshot(const sf::Event& event);
  // M, minus or equals pressed: the volume, and the music's, change.
  void changeVolume(sf::Keyboard::Key key);

  // In the order they are made, and destroyed in reverse. Nothing of SFML is made before
  // the display is known to be there: SFML aborts without one.
  DisplayConnection display;
  std::optional<LiveMusic> liveMusic;
  MusicLog music;
  std::optional<GameWindow> window;
  std::optional<LiveFrame> frame;      // the window as the shell sees it
  std::optional<ReplayWatch> watcher;  // for --replay: the watcher's keys
  std::optional<KeyboardLayout> layout;
  KeyBindings bindings;
  std::optional<LivePads> pads;
  std::optional<LiveKeys> liveKeys;
  std::optional<ReplayKeys> replay;
  std::unique_ptr<Shell> shell_;
  Volume volume;
  std::optional<PassRunner> runner;
  // The window's own keys, which the game never sees: they act between passes.
  PauseState pause;
  PixelText text;  // the game's pixel font, for the pause sign, notices and the prompt
  std::optional<PauseScreen> pauseScreen;  // made with the window: it loads its picture
  std::optional<Notices> notices;
  std::optional<TitlePrompt> titlePrompt;
  std::optional<WatchState> watchState;
  std::chrono::steady_clock::time_point watchShownUntil{};  // after a watcher's key
  Screenshot screenshot;
  std::optional<WindowHints> hints;
  std::optional<ScreensaverHold> screensaver;
  StateFile::WindowAtStart windowAtStart{};
  bool wasPaused = false;
  // When the pass's picture key was asked: its overlay is drawn as it stood then, so that
  // the picture is the key's.
  std::optional<Notices::Clock::time_point> keyTime;
  bool pauseBegan_ = false;
  std::string error_;
};
