#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/ExitStatus.h"
#include "platform/StandardStreams.h"
#include "session/Script.h"

// The replay tool: the game's own shell, levels and actors driven by a script, drawn into
// an offscreen target, traced after every pass.
class Replay {
 public:
  static constexpr const char* kUsage =
      "usage: ostrevanne-replay [--shot N=FILE]... [SCRIPT]\n"
      "Run Ostrevanne from start-up with the keys of SCRIPT (standard input without one) and\n"
      "print one JSON line per pass; --shot N=FILE saves the frame of pass N as a PNG.\n"
      "A script line is COUNT [KEY...]: the keys (Return Escape A S Left Right Down) held\n"
      "for COUNT passes, 1 to 10000000; blank lines and lines starting with # are skipped.\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n";

  // Reads the command line; false (with `error`) on a bad option.
  bool parseArguments(int argc, char** argv);
  // Reads and parses the script named on the command line, or standard input; false (with
  // `error`) when it cannot be read or is not a script.
  bool readScript();
  // Runs every scripted pass, writing one record per pass to `out`; ExitStatus::kCannotRun (with
  // `error`) when a record or a frame could not be written.
  int run(std::FILE* out);

  StandardStreams streams;  // as found at start-up
  bool help = false;
  bool version = false;
  bool haveScript = false;  // none, or "-": standard input
  std::string scriptPath;
  std::multimap<std::uint64_t, std::string> shots;
  Script script;
  std::string error;

 private:
  int cannotWriteTrace();
};
