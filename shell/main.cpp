#include <ctime>
#include <iostream>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/DisplayConnection.h"
#include "platform/GameWindow.h"
#include "platform/KeyboardLayout.h"
#include "platform/LiveFrame.h"
#include "platform/LiveKeys.h"
#include "platform/LiveMusic.h"
#include "session/MusicLog.h"
#include "platform/Options.h"
#include "platform/PauseScreen.h"
#include "platform/PauseState.h"
#include "platform/ScreensaverHold.h"
#include "platform/Screenshot.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "shell/Shell.h"
#include "platform/StandardStreams.h"
#include "platform/WindowManners.h"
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

  GameWindow window;
  const unsigned scale = options.scale;
  const sf::Vector2u size =
      scale == 0 ? sf::Vector2u(World::kWindowWidth, World::kWindowHeight)
                 : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  if (!window.open(size, options.fullScreen)) {
    std::cerr << "ostrevanne: cannot open the game window\n";
    return kCannotRun;
  }
  const KeyboardLayout layout(display.display);
  LiveKeys player(window, layout);
  std::optional<ReplayKeys> replay;
  if (!options.replayPath.empty()) {
    replay.emplace(script, player);
  }

  // The window's own keys, which the game never sees: they act between passes.
  LiveFrame frame(window);
  PauseState pause;
  PauseScreen pauseScreen;
  Screenshot screenshot;
  WindowManners manners(display.display);
  ScreensaverHold screensaver(display.display);
  bool wasPaused = false;
  frame.watch = [&](const sf::Event& event) {
    // A pause may start after this pass, and a screenshot is of it: its frame is kept.
    // While paused, the frame shown is kept already.
    screensaver.see(event);
    const bool pausing = pause.see(event, window.focused);
    if ((screenshot.see(event) || pausing) && !wasPaused) {
      frame.keepFrame = true;
    }
  };

  // The live side of every seam, chosen here.
  Shell shell(frame, replay ? static_cast<KeySource&>(*replay) : player, music);
  while (window.isOpen() && !(replay && replay->finished())) {
    manners.dress(window);
    if (pause.paused) {
      pauseScreen.show(frame);
    } else {
      const Level* ran = shell.levels[shell.currentIndex];
      music.calls.clear();
      shell.pass();
      session.pass(shell, shell.keys, ran, window.isOpen(), music.calls);
    }
    screenshot.take(frame);
    pause.settle(window.focused);
    if (pause.paused != wasPaused) {
      wasPaused = pause.paused;
      pauseScreen.follow(pause.paused, window, liveMusic);
      if (pause.paused) {
        session.flush();
      }
    }
    screensaver.update(pause.paused, ScreensaverHold::Clock::now());
  }
  if (!session.finish()) {
    std::cerr << "ostrevanne: " << session.error << "\n";
    return kCannotRun;
  }
  return 0;
}
