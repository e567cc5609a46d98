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
#include "session/ReplayKeys.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "shell/Shell.h"
#include "platform/StandardStreams.h"
#include "shell/World.h"
#include "session/DataDigest.h"
#include "session/Desync.h"
#include "session/RecordingCheck.h"
#include "session/ReplayWatch.h"
#include "session/Trace.h"

namespace {

constexpr int kCannotRun = 1;
constexpr int kBadInput = 2;
constexpr int kDesync = 3;  // a --replay that left its recording's checks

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
  RecordingCheck checks;
  if (!options.replayPath.empty() && (!script.load(options.replayPath) || !checks.read(script))) {
    return badInput("--replay: " + (script.error.empty() ? checks.error : script.error));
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
  // Read only for a recording's header or a replay's check of it.
  const bool checked = !options.recordPath.empty() || !options.replayPath.empty();
  const std::string dataDigest = checked ? DataDigest::of("") : std::string();
  session.noteData(dataDigest);
  Desync desync(checks);
  if (const std::string note = desync.headerNote(OSTREVANNE_VERSION, dataDigest); !note.empty()) {
    std::cerr << "ostrevanne: --replay: " << note << "\n";
  }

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
  std::optional<ReplayWatch> watch;
  if (!options.replayPath.empty()) {
    replay.emplace(script, player);
    watch.emplace(window, script);
  }

  // The live side of every seam, chosen here.
  Shell shell(watch ? static_cast<FrameTarget&>(*watch) : window,
              replay ? static_cast<KeySource&>(*replay) : player, music);
  std::uint64_t replayed = 0;  // the passes of the script played
  while (window.isOpen() && !(replay && replay->finished())) {
    if (watch && !watch->runsPass()) {
      watch->idle();
      continue;
    }
    const Level* ran = shell.levels[shell.currentIndex];
    music.calls.clear();
    shell.pass();
    session.pass(shell, shell.keys, ran, window.isOpen(), music.calls);
    ++replayed;
    // A pass the watcher ended (Escape, the close button) is not the recording's.
    if (replay && (window.isOpen() || replay->scripted.isDown(sf::Keyboard::Escape)) &&
        desync.wants(replayed)) {
      Trace record;
      record.pass(replayed, shell, ran, window.isOpen(), music.calls);
      if (desync.pass(replayed, record.text)) {
        std::cerr << "ostrevanne: --replay: " << desync.line << "\n";
      }
    }
    if (watch) {
      watch->passed();
    }
  }
  if (replay && replay->finished() && desync.end(replayed)) {
    std::cerr << "ostrevanne: --replay: " << desync.line << "\n";
  }
  if (!session.finish()) {
    std::cerr << "ostrevanne: " << session.error << "\n";
    return kCannotRun;
  }
  return desync.found() ? kDesync : 0;
}
