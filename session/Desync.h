#pragma once

#include <cstdint>
#include <string>

#include "session/PassRecord.h"
#include "session/RecordingCheck.h"

class Shell;

// A replay checked against its recording, pass by pass: the first pass whose record
// differs from the recording's check, named with every field that moved, in one line:
//   desync at pass 1260: player.x is 136.5 here, 136.25 in the recording
// A recording without the header has nothing to check, and never desyncs. One with it
// must hold a check of every kEvery-th pass it reaches; the check of its last pass is
// compared when there (a session cut short by a crash has none).
class Desync {
 public:
  explicit Desync(const RecordingCheck& checks) : checks(checks) {}

  // The line to say before the first pass when the recording was made by another
  // version or with other data files than VERSION and DIGEST; empty when it was not.
  std::string headerNote(const std::string& version, const std::string& digest) const;

  // Whether the record of pass TICK is to be handed to pass(): until the first desync,
  // the passes the recording checks or should.
  bool wants(std::uint64_t tick) const;
  // Compares RECORD, the record of pass TICK (with or without its newline), with the
  // recording's; true when this is the first difference, which `line` then holds.
  bool pass(std::uint64_t tick, const std::string& record);
  // The check of a replayed pass, as the game's --replay and the replay tool both make it:
  // pass() of the trace record of PASSED in SHELL's game, which is made only when wanted.
  bool check(const PassRecord& passed, const Shell& shell);
  // After the run's last pass LAST: true when the recording checks a pass beyond it (the
  // run ended early), with `line` saying so.
  bool end(std::uint64_t last);

  bool found() const { return !line.empty(); }

  const RecordingCheck& checks;
  std::string line;
  std::uint64_t compared = 0;  // the checks compared so far: none, and nothing was verified
};
