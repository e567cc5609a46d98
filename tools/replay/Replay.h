#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shell/Script.h"

// The replay tool: the game's own shell, levels and actors driven by a script, drawn into
// an offscreen target, traced after every pass.
class Replay {
 public:
  // Exit statuses.
  static constexpr int kOk = 0;
  static constexpr int kCannotRun = 1;
  static constexpr int kBadInput = 2;

  // Reads the command line; false (with `error`) on a bad option.
  bool parseArguments(int argc, char** argv);
  // Reads and parses the script named on the command line, or standard input; false (with
  // `error`) when it cannot be read or is not a script.
  bool readScript();
  // Runs every scripted pass, writing one record per pass to `out`.
  int run(std::FILE* out);

  bool haveScript = false;  // none, or "-": standard input
  std::string scriptPath;
  std::multimap<std::uint64_t, std::string> shots;
  Script script;
  std::string error;
};
