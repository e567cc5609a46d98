#include <ctime>
#include <iostream>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/DisplayConnection.h"
#include "platform/ErrorText.h"
#include "platform/ExitStatus.h"
#include "platform/GameWindow.h"
#include "platform/KeyboardLayout.h"
#include "platform/LiveKeys.h"
#include "platform/LiveMusic.h"
#include "session/MusicLog.h"
#include "platform/Options.h"
#include "platform/Signals.h"
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "shell/Shell.h"
#include "platform/StandardStreams.h"
#include "shell/World.h"

namespace {

void say(const std::string& what) {
  std::cerr << ErrorText::line("ostrevanne", what);
}

int badInput(const std::string& what) {
  say(what);
  return ExitStatus::kBadInput;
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
  Signals::ignoreWriteFaults();
  // Everything the player typed is checked before a window, a display or a sound device
  // is touched.
  Options options;
  if (!options.parse(argc, argv)) {
    return badInput(options.error + " (see ostrevanne --help)");
  }
  if (options.help || options.version) {
    if (!streams.print(options.help ? Options::usage() : "ostrevanne " OSTREVANNE_VERSION "\n")) {
      std::cerr << "ostrevanne: cannot write to standard output\n";
      return ExitStatus::kCannotRun;
    }
    return 0;
  }
  // The pictures and music are named under the data folder; the working folder stays the
  // player's.
  const DataFolder::Search data = DataFolder::find(OSTREVANNE_TREE_DATA);
  if (!data.error.empty()) {
    std::cerr << "ostrevanne: " << data.error << "\n";
    return data.badVariable ? ExitStatus::kBadInput : ExitStatus::kCannotRun;
  }
  DataFolder::use(data.folder);
  Script script;
  if (!options.replayPath.empty() && !script.take(options.replayPath, streams.inputClosed)) {
    return badInput("--replay: " + script.error);
  }
  SessionLog session;
  if (!session.open(options.recordPath, options.tracePath, script.file, utcNow())) {
    return badInput(session.error);
  }

  // A display the game cannot draw on ends it before it plays, so it leaves no file.
  const DisplayConnection display;
  if (const std::string problem = display.problem(); !problem.empty()) {
    session.discard();
    say("cannot open the game window: " + problem);
    return ExitStatus::kCannotRun;
  }

  // Without a sound device no audio object is made at all, and the game plays silent.
  LiveMusic liveMusic;
  if (liveMusic.silent()) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }
  // Every music call is also written down, for the trace.
  MusicLog music(&liveMusic);

  GameWindow window;
  unsigned scale = options.scale;
  if (scale != 0) {
    // A window larger than the screen would hang off it.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const unsigned fits = Options::fittingScale(scale, screen.width, screen.height);
    if (fits != scale) {
      say("--scale " + std::to_string(scale) + " does not fit the " +
          std::to_string(screen.width) + "x" + std::to_string(screen.height) +
          " screen; using --scale " + std::to_string(fits));
      scale = fits;
    }
  }
  const sf::Vector2u size =
      scale == 0 ? sf::Vector2u(World::kWindowWidth, World::kWindowHeight)
                 : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  if (!window.open(size, options.fullScreen)) {
    session.discard();
    std::cerr << "ostrevanne: cannot open the game window\n";
    return ExitStatus::kCannotRun;
  }
  window.keyboard = display.display;
  KeyboardLayout layout(display.display);
  LiveKeys player(window, layout);
  std::optional<ReplayKeys> replay;
  if (!options.replayPath.empty()) {
    replay.emplace(script, player);
  }

  // The live side of every seam, chosen here.
  Shell shell(window, replay ? static_cast<KeySource&>(*replay) : player, music);
  Signals::catchStops();
  while (window.isOpen() && !(replay && replay->finished())) {
    if (Signals::stop() != 0) {
      // The pass then runs as one that saw the close button.
      window.close();
    }
    const Level* ran = shell.levels[shell.currentIndex];
    music.calls.clear();
    shell.pass();
    session.pass(shell, shell.keys, ran, window.isOpen(), music.calls);
  }
  // Each failure to write was said as it happened.
  const bool written = session.finish();
  if (Signals::stop() != 0) {
    return Signals::endBy(Signals::stop());
  }
  return written ? ExitStatus::kOk : ExitStatus::kCannotRun;
}
