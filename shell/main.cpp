#include <ctime>
#include <iostream>

#include "platform/DataFolder.h"
#include "platform/LiveGame.h"
#include "platform/Options.h"
#include "platform/Signals.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "platform/StandardStreams.h"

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
      return kCannotRun;
    }
    return 0;
  }
  Script script;
  if (!options.replayPath.empty() && !script.load(options.replayPath)) {
    return badInput("--replay: " + script.error);
  }
  SessionLog session;
  if (!session.open(options.recordPath, options.tracePath, script.file, utcNow())) {
    return badInput(session.error);
  }

  // The player's files are open: from here on the game reads its pictures and music from
  // its own data folder (an installed game's), or from where it was started.
  DataFolder::enter();

  LiveGame game;
  if (!game.open(options, options.replayPath.empty() ? nullptr : &script)) {
    // A session that never ran leaves no file of its own behind.
    session.discard();
    std::cerr << "ostrevanne: " << game.error << "\n";
    return kCannotRun;
  }
  Signals::catchStops();
  while (game.running()) {
    if (Signals::stop() != 0) {
      // The pass then runs as one that saw the close button.
      game.close();
    }
    session.pass(game.pass(), *game.shell);
  }
  // Each failure to write was said as it happened.
  const bool written = session.finish();
  if (Signals::stop() != 0) {
    return Signals::endBy(Signals::stop());
  }
  return written ? 0 : kCannotRun;
}
