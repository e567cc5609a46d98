#include <cstdio>
#include <iostream>
#include <string>

#include "shell/DataFolder.h"
#include "tools/replay/Replay.h"

int main(int argc, char** argv) {
  // The script and the shots are taken against the starting folder (see parseArguments).
  DataFolder::enter();
  const std::string only = argc == 2 ? argv[1] : "";
  if (only == "--help" || only == "--version") {
    std::cout << (only == "--version" ? "ostrevanne-replay " OSTREVANNE_VERSION "\n"
                                      : "usage: ostrevanne-replay [--shot N=FILE]... [SCRIPT]\n"
                                        "Plays SCRIPT (standard input without one) through the "
                                        "game offscreen, one JSON line per pass.\n");
    return Replay::kOk;
  }
  Replay replay;
  if (!replay.parseArguments(argc, argv)) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
    return Replay::kBadInput;
  }
  const int status = replay.run(stdout);
  if (status != Replay::kOk) {
    std::cerr << "ostrevanne-replay: " << replay.error << "\n";
  }
  return status;
}
