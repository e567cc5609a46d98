#include <ctime>
#include <iostream>

#include "platform/DataFolder.h"
#include "platform/ErrorText.h"
#include "platform/ExitStatus.h"
#include "platform/LiveGame.h"
#include "platform/Options.h"
#include "platform/Signals.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "platform/StandardStreams.h"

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

  // A display the game cannot draw on, or no window, ends it before it plays: it leaves no
  // file.
  LiveGame game;
  if (!game.open(options, options.replayPath.empty() ? nullptr : &script)) {
    session.discard();
    say(game.error);
    return ExitStatus::kCannotRun;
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
  return written ? ExitStatus::kOk : ExitStatus::kCannotRun;
}
