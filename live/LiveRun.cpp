#include "live/LiveRun.h"

#include <ctime>
#include <iostream>

#include "base/DataFolder.h"
#include "base/ErrorText.h"
#include "base/ExitStatus.h"
#include "config/PlayerFolders.h"
#include "live/LiveGame.h"
#include "process/Signals.h"
#include "session/DataDigest.h"
#include "session/OutputFile.h"

namespace {

std::string& lastSaid() {
  static std::string line;
  return line;
}

void say(const std::string& what) {
  lastSaid() = ErrorText::line("ostrevanne", what);
  std::cerr << lastSaid();
}

int badInput(const std::string& what) {
  say(what);
  return ExitStatus::kBadInput;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  // gmtime's own copy, taken at once.
  std::tm utc{};
  if (const std::tm* then = std::gmtime(&now)) {
    utc = *then;
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

}  // namespace

std::string LiveRun::lastLine() {
  return lastSaid();
}

int LiveRun::run() {
  // Everything the player typed is checked before a window, a display or a sound device
  // is touched.
  if (!options.error.empty()) {
    return badInput(options.error + " (see ostrevanne --help)");
  }
  if (options.help || options.version) {
    if (!streams.print(options.help
                           ? Options::usage(PlayerFolders::settingsFile(),
                                            PlayerFolders::stateFile(), PlayerFolders::logFile())
                           : "ostrevanne " OSTREVANNE_VERSION "\n")) {
      std::cerr << "ostrevanne: cannot write to standard output\n";
      return ExitStatus::kCannotRun;
    }
    return ExitStatus::kOk;
  }
  // From here on what the game says is kept for a player without a terminal; a run asked
  // only for its help keeps the last run's log as it was.
  if (const std::string path = PlayerFolders::logFile(); !path.empty()) {
    if (log.open(path)) {
      log.follow(std::cerr);
    } else {
      say("no log file: " + log.error);
    }
  }
  if (const int status = openFiles(); status != ExitStatus::kOk) {
    return status;
  }
  readPlayersFiles();

  // A display the game cannot draw on, or no window, ends it before it plays: it leaves no
  // file.
  LiveGame game;
  if (!game.open(options, options.replayPath.empty() ? nullptr : &script, settings, state)) {
    session.discard();
    say(game.error());
    return ExitStatus::kCannotRun;
  }
  if (!settings.problems.empty()) {
    // Said on standard error already; a player who started the game from a menu sees this.
    // Past the limit, the last line counts the rest rather than being one.
    const std::size_t lines = settings.problems.size();
    const std::string count = lines > SettingsFile::kMaxProblems
                                  ? "OVER " + std::to_string(SettingsFile::kMaxProblems)
                                  : std::to_string(lines);
    game.notify("SETTINGS.INI: " + count + (lines == 1 ? " LINE" : " LINES") +
                " NOT USED\n(SEE OSTREVANNE.LOG)");
  }
  play(game);
  return finish(game);
}

int LiveRun::openFiles() {
  // The pictures and music are named under the data folder; the working folder stays the
  // player's.
  const DataFolder::Search data = DataFolder::find(treeData);
  if (!data.error.empty()) {
    say(data.error);
    return data.badVariable ? ExitStatus::kBadInput : ExitStatus::kCannotRun;
  }
  DataFolder::use(data.folder);
  if (!options.replayPath.empty() &&
      (!script.take(options.replayPath, streams.inputClosed) || !checks.read(script))) {
    return badInput("--replay: " + (script.error.empty() ? checks.error : script.error));
  }
  // "-" is standard output, which is /dev/null when it was closed: nowhere to go.
  for (const auto& [path, option] :
       {std::pair{&options.recordPath, "--record"}, std::pair{&options.tracePath, "--trace"}}) {
    if (*path == OutputFile::kStandardOutput && streams.outputClosed) {
      return badInput(std::string(option) + " -: standard output is closed");
    }
  }
  if (!session.open(options.recordPath, options.tracePath, script.file, utcNow())) {
    return badInput(session.error);
  }
  // The recording names the data files its trace depends on, and a replay checks them.
  const bool checked = !options.recordPath.empty() || !options.replayPath.empty();
  const std::string dataDigest = checked ? DataDigest::of(data.folder) : std::string();
  session.noteData(dataDigest);
  if (const std::string note = desync.headerNote(OSTREVANNE_VERSION, dataDigest); !note.empty()) {
    say("--replay: " + note);
  }
  return ExitStatus::kOk;
}

void LiveRun::readPlayersFiles() {
  // The player's settings: a line on standard error for each that cannot be used.
  settings.load(PlayerFolders::settingsFile());
  for (const std::string& problem : settings.problems) {
    say(problem);
  }
  // What the last run left: the window and the volume.
  statePath = PlayerFolders::stateFile();
  state.load(statePath);
  if (!state.problem.empty()) {
    say(state.problem);
  }
}

void LiveRun::play(LiveGame& game) {
  Signals::catchStops();
  while (game.running()) {
    if (Signals::stop() != 0) {
      // The pass then runs as one that saw the close button.
      game.close();
    }
    if (const PassRecord* record = game.step()) {
      session.pass(*record, game.shell());
      if (game.scriptsPass() && desync.check(*record, game.shell())) {
        say("--replay: " + desync.line);
      }
    }
    if (game.pauseBegan()) {
      // No pass comes to flush while paused.
      session.flush();
    }
  }
}

int LiveRun::finish(const LiveGame& game) {
  game.remember(state);
  if (!state.save(statePath)) {
    say(state.error);
  }
  // Each failure to write was said as it happened.
  const bool written = session.finish();
  if (Signals::stop() != 0) {
    return Signals::endBy(Signals::stop());
  }
  if (game.replayFinished() && desync.end(game.lastTick())) {
    say("--replay: " + desync.line);
  }
  if (!written) {
    return ExitStatus::kCannotRun;
  }
  return desync.found() ? ExitStatus::kDesync : ExitStatus::kOk;
}
