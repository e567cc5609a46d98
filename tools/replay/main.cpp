#include <cstdio>
#include <iostream>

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
  const int status = replay.run(stdout);
  if (status != Replay::kOk) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
  }
  return status;
}
