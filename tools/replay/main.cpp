#include <cstdio>
#include <iostream>

#include "platform/DataFolder.h"
#include "session/DataDigest.h"
#include "tools/replay/Replay.h"

namespace {

int cannotRun(const std::string& what) {
  std::cerr << "ostrevanne-replay: " << what << "\n";
  return Replay::kCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  Replay replay;
  replay.streams = StandardStreams::open();
  if (!replay.parseArguments(argc, argv)) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    return Replay::kBadInput;
  }
  if (replay.help || replay.version) {
    const bool printed = replay.streams.print(
        replay.help ? Replay::kUsage : "ostrevanne-replay " OSTREVANNE_VERSION "\n");
    return printed ? Replay::kOk : cannotRun("cannot write to standard output");
  }
  if (replay.streams.outputClosed) {
    return cannotRun("cannot run: standard output is closed, so the trace has nowhere to go");
  }
  if (replay.verify || replay.rewriteChecks) {
    // The scripts' paths are absolute (parseArguments).
    DataFolder::enter();
    replay.dataDigest = DataDigest::of("");
    const int status = replay.runEach(stdout);
    if (status == Replay::kCannotRun) {
      std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    }
    return status;
  }
  if (!replay.readScript()) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    return Replay::kBadInput;
  }
  // The script is read and the shots' paths are absolute (parseArguments): from here on
  // the pictures and music come from the game's data folder.
  DataFolder::enter();
  replay.dataDigest = DataDigest::of("");
  const int status = replay.run(stdout);
  if (status != Replay::kOk && status != Replay::kDesync) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
  }
  return status;
}
