/*
 * Carries out one command-line run of the replay tool: it parses the arguments, finds and digests
 * the data folder, then either hands a list of scripts to runEach or plays one script with its
 * trace going to standard output. One Replay object carries the options, script and error text
 * between the steps. Each failure returns early with an exit status.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "base/DataFolder.h"
#include "base/ErrorText.h"
#include "process/CommandLine.h"
#include "process/Signals.h"
#include "session/DataDigest.h"
#include "session/OutputFile.h"
#include "tools/replay/Replay.h"

namespace {

void say(const std::string& what) {
  std::cerr << ErrorText::line("ostrevanne-replay", what);
}

int cannotRun(const std::string& what) {
  say(what);
  return ExitStatus::kCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  Replay replay;
  replay.streams = StandardStreams::open();
  Signals::ignoreWriteFaults();
  CommandLine arguments(argc, argv);
  if (!replay.parseArguments(arguments.count(), arguments.values())) {
    say(replay.error);
    return ExitStatus::kBadInput;
  }
  if (replay.help || replay.version) {
    const bool printed = replay.streams.print(
        replay.help ? Replay::kUsage : "ostrevanne-replay " OSTREVANNE_VERSION "\n");
    return printed ? ExitStatus::kOk : cannotRun("cannot write to standard output");
  }
  const bool each = replay.verify || replay.rewriteChecks;
  if (replay.streams.outputClosed) {
    return cannotRun(std::string("cannot run: standard output is closed, so ") +
                     (!each           ? "the trace has"
                      : replay.verify ? "the lines of --verify have"
                                      : "the lines of --rewrite-checks have") +
                     " nowhere to go");
  }
  // With --verify or --rewrite-checks, runEach reads the scripts itself, so an unreadable one
  // costs only its own line and the rest still run.
  if (!each && !replay.readScript()) {
    say(replay.error);
    return ExitStatus::kBadInput;
  }
  // The pictures and music are named under the data folder; the working folder stays the
  // player's.
  const DataFolder::Search data = DataFolder::find(OSTREVANNE_TREE_DATA);
  if (!data.error.empty()) {
    std::cerr << "ostrevanne-replay: " << data.error << "\n";
    return data.badVariable ? ExitStatus::kBadInput : ExitStatus::kCannotRun;
  }
  DataFolder::use(data.folder);
  // Set before either branch, since run passes the digest to the header check.
  replay.dataDigest = DataDigest::of(data.folder);
  if (each) {
    const int status = replay.runEach(stdout);
    // Other statuses, such as kBadInput or kDesync, are already told in each script's line.
    if (status == ExitStatus::kCannotRun) {
      say(replay.error);
    }
    return status;
  }
  // Standard output is written on a thread of its own: a reader that stops reading holds
  // the tool up, as a pipe should, but never past a stop signal.
  OutputFile trace;
  if (!trace.open(OutputFile::kStandardOutput)) {
    return cannotRun(std::string("cannot write the trace: ") + std::strerror(errno));
  }
  trace.waitUntil = [] { return Signals::stop() != 0; };
  Signals::catchStops();
  const int status = replay.run(&trace);
  // A desync is left out: run has already printed it through noteDesync.
  if (status != ExitStatus::kOk && status != ExitStatus::kDesync) {
    say(replay.error);
  }
  // Tested only after run returns, so the trace so far has had its chance to be written; the run's
  // own status is then dropped.
  if (Signals::stop() != 0) {
    return Signals::endBy(Signals::stop());
  }
  return status;
}
