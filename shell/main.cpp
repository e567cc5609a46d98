#include <ctime>
#include <iostream>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/DisplayConnection.h"
#include "platform/GameWindow.h"
#include "platform/KeyboardLayout.h"
#include "platform/LiveKeys.h"
#include "platform/LiveMusic.h"
#include "session/MusicLog.h"
#include "platform/Options.h"
#include "platform/SettingsFile.h"
#include "platform/StateFile.h"
#include "platform/Volume.h"
#include "platform/XdgPaths.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "shell/Shell.h"
#include "platform/StandardStreams.h"
#include "shell/World.h"

namespace {

constexpr int kCannotRun = 1;
constexpr int kBadInput = 2;

int badInput(const std::string& what) {
  std::cerr << "ostrevanne: " << what << "\n";
  return kBadInput;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const StandardStreams streams = StandardStreams::open();
  // Everything the player typed is checked before a window, a display or a sound device
  // is touched.
  Options options;
  if (!options.parse(argc, argv)) {
    return badInput(options.error + " (see ostrevanne --help)");
  }
  if (options.help || options.version) {
    if (!streams.print(options.help ? Options::usage() : "ostrevanne " OSTREVANNE_VERSION "\n")) {
      std::cerr << "ostrevanne: cannot write to standard output\n";
      return kCannotRun;
    }
    return 0;
  }
  Script script;
  if (!options.replayPath.empty() && !script.load(options.replayPath)) {
    return badInput("--replay: " + script.error);
  }
  SessionLog session;
  if (!options.recordPath.empty() && !session.openRecording(options.recordPath, utcNow())) {
    return badInput(session.error);
  }
  if (!options.tracePath.empty() && !session.openTrace(options.tracePath)) {
    // A command that fails leaves no file of its own behind.
    session.discard();
    return badInput(session.error);
  }

  // The player's settings: a line on standard error for each that cannot be used.
  SettingsFile settings;
  settings.load(XdgPaths::settingsFile());
  for (const std::string& problem : settings.problems) {
    std::cerr << "ostrevanne: " << problem << "\n";
  }
  // What the last run left: the window and the volume.
  const std::string statePath = XdgPaths::stateFile();
  StateFile state;
  state.load(statePath);
  if (!state.problem.empty()) {
    std::cerr << "ostrevanne: " << state.problem << "\n";
  }

  // The player's files are open: from here on the game reads its pictures and music from
  // its own data folder (an installed game's), or from where it was started.
  DataFolder::enter();

  const DisplayConnection display;
  if (!display.isOpen()) {
    std::cerr << "ostrevanne: cannot open the game window: no X display (is DISPLAY set?)\n";
    return kCannotRun;
  }
  if (const std::string unfit = display.unfit(); !unfit.empty()) {
    std::cerr << "ostrevanne: cannot open the game window: " << unfit << "\n";
    return kCannotRun;
  }
  // Without a sound device no audio object is made at all, and the game plays silent.
  LiveMusic liveMusic;
  if (liveMusic.silent()) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }
  // Every music call is also written down, for the trace.
  MusicLog music(&liveMusic);
  Volume volume;
  volume.level = state.volume;
  volume.muted = state.muted;
  if (volume.gain() != Volume::kMax) {
    music.setVolume(volume.gain());
  }

  GameWindow window;
  // --scale and --fullscreen win over the remembered window, for this run.
  const unsigned scale = options.scale;
  const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
  const sf::Vector2u size =
      scale == 0 ? StateFile::shrunkToFit(state.windowSize, {screen.width, screen.height})
                 : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  if (!window.open(size, options.fullScreen || (scale == 0 && state.fullScreen))) {
    std::cerr << "ostrevanne: cannot open the game window\n";
    return kCannotRun;
  }
  const KeyboardLayout layout(display.display);
  LiveKeys player(window, layout, settings.bindings);
  std::optional<ReplayKeys> replay;
  if (!options.replayPath.empty()) {
    replay.emplace(script, player);
  }

  // The live side of every seam, chosen here.
  Shell shell(window, replay ? static_cast<KeySource&>(*replay) : player, music);
  while (window.isOpen() && !(replay && replay->finished())) {
    const Level* ran = shell.levels[shell.currentIndex];
    music.calls.clear();
    shell.pass();
    session.pass(shell, shell.keys, ran, window.isOpen(), music.calls);
    // The volume keys, unless the player gave them to an action.
    for (const sf::Keyboard::Key key : window.pressed) {
      if (!settings.bindings.binds(key) && volume.press(key)) {
        music.setVolume(volume.gain());
      }
    }
    window.pressed.clear();
  }
  state.fullScreen = window.fullScreen;
  state.windowSize = window.windowedSize;
  state.volume = volume.level;
  state.muted = volume.muted;
  if (!state.save(statePath)) {
    std::cerr << "ostrevanne: " << state.error << "\n";
  }
  if (!session.finish()) {
    std::cerr << "ostrevanne: " << session.error << "\n";
    return kCannotRun;
  }
  return 0;
}
