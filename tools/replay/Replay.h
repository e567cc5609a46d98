#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/replay/Script.h"

// The replay tool: the game's own shell, levels and actors driven by a script, drawn into
// an offscreen target, traced after every pass.
class Replay {
 public:
  // Exit statuses.
  static constexpr int kOk = 0;
  static constexpr int kCannotRun = 1;
  static constexpr int kBadInput = 2;

  // Reads the command line and the script; false (with `error`) on bad input.
  bool parseArguments(int argc, char** argv);
  // Runs every scripted pass, writing one record per pass to `out`.
  int run(std::FILE* out);

  std::string scriptPath;  // empty: standard input
  std::multimap<std::uint64_t, std::string> shots;
  Script script;
  std::string error;
};
