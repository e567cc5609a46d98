#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/ExitStatus.h"
#include "process/StandardStreams.h"
#include "session/OutputFile.h"
#include "session/Script.h"

// The replay tool: the game's own shell, levels and actors driven by a script, drawn into
// an offscreen target, traced after every pass.
class Replay {
 public:
  static constexpr const char* kUsage =
      "usage: ostrevanne-replay [--shot N=FILE]... [SCRIPT]\n"
      "       ostrevanne-replay --verify SCRIPT... | --rewrite-checks SCRIPT...\n"
      "Run Ostrevanne from start-up with the keys of SCRIPT (standard input without\n"
      "one) and print one JSON line per pass; --shot N=FILE saves the frame of pass N\n"
      "as a PNG. A script line is COUNT [KEY...]: the keys (Return Escape A S Left\n"
      "Right Down) held for COUNT passes, 1 to 10000000; blank lines and lines starting\n"
      "with # are skipped. A recording's checks are verified as it runs: the first pass\n"
      "that differs is named on standard error, and the status is 3.\n"
      "  --verify          print no trace, one line a script: ok, where it desyncs, or\n"
      "                    not verified (status 4) when it holds no check\n"
      "  --rewrite-checks  write each recording's header and checks afresh, in place\n"
      "  --help            show this help and exit\n"
      "  --version         show the version and exit\n";

  // Reads the command line; false (with `error`) on a bad option.
  bool parseArguments(int argc, char** argv);
  // Reads and parses the script named on the command line, or standard input; false (with
  // `error`) when it cannot be read or is not a script.
  bool readScript();
  // Runs every scripted pass, writing one record per pass to `out` (none: no trace), and
  // closes it; ExitStatus::kCannotRun (with `error`) when a record or a frame could not be
  // written.
  int run(OutputFile* out);
  // --verify and --rewrite-checks: each script in `scripts`, one line a script on `out`;
  // the worst status of them all.
  int runEach(std::FILE* out);

  StandardStreams streams;  // as found at start-up
  bool help = false;
  bool version = false;
  bool haveScript = false;  // none, or "-": standard input
  std::string scriptPath;
  std::multimap<std::uint64_t, std::string> shots;
  bool verify = false;               // --verify
  bool rewriteChecks = false;        // --rewrite-checks
  std::vector<std::string> scripts;  // theirs, made absolute
  std::vector<std::string> given;    // and as given, to name them
  Script script;
  std::string dataDigest;  // of the data folder, once it is entered
  bool quiet = false;      // the header's note and the desync kept, not printed
  std::string headerNote;
  std::string desync;
  std::uint64_t compared = 0;                    // the checks the last run compared
  std::map<std::uint64_t, std::string> checked;  // the records a rewrite writes
  bool rewritten = false;                        // and whether they changed the file
  std::string error;

 private:
  bool shotsOfTheirOwn();
  int cannotWriteTrace(const OutputFile& out);
  int rewrite(const std::string& path);
  // The line --verify or --rewrite-checks says of the script at PATH, whose run ended with
  // STATUS; a rewrite, or a verify that compared nothing, makes STATUS its own.
  std::string verdict(const std::string& path, int& status);
  void noteDesync(const std::string& line);
};
