#include <cstdio>
#include <iostream>

#include "platform/DataFolder.h"
#include "platform/ErrorText.h"
#include "tools/replay/Replay.h"

namespace {

void say(const std::string& what) {
  std::cerr << ErrorText::line("ostrevanne-replay", what);
}

int cannotRun(const std::string& what) {
  say(what);
  return Replay::kCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  Replay replay;
  replay.streams = StandardStreams::open();
  if (!replay.parseArguments(argc, argv)) {
    say(replay.error);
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
  if (!replay.readScript()) {
    say(replay.error);
    return Replay::kBadInput;
  }
  // The script is read and the shots' paths are absolute (parseArguments): from here on
  // the pictures and music come from the game's data folder.
  DataFolder::enter();
  const int status = replay.run(stdout);
  if (status != Replay::kOk) {
    say(replay.error);
  }
  return status;
}
