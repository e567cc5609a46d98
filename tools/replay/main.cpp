#include <cstdio>
#include <iostream>

#include "shell/DataFolder.h"
#include "tools/replay/Replay.h"

int main(int argc, char** argv) {
  Replay replay;
  if (!replay.parseArguments(argc, argv)) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    return Replay::kBadInput;
  }
  if (replay.help) {
    std::cout << Replay::kUsage;
    return Replay::kOk;
  }
  if (replay.version) {
    std::cout << "ostrevanne-replay " OSTREVANNE_VERSION "\n";
    return Replay::kOk;
  }
  if (!replay.readScript()) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    return Replay::kBadInput;
  }
  // The script is read and the shots' paths are absolute (parseArguments): from here on
  // the pictures and music come from the game's data folder.
  DataFolder::enter();
  const int status = replay.run(stdout);
  if (status != Replay::kOk) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
  }
  return status;
}
