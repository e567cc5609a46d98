#pragma once

#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "session/FileId.h"
#include "session/OutputFile.h"
#include "session/PassRecord.h"
#include "session/Trace.h"
#include "shell/KeyState.h"

class Shell;

// What the live game writes of a session: the keys of every pass as a replay script
// (--record), and the trace of every pass (--trace), the same records the replay tool
// prints. Both files are flushed at least twice a second, so that a crash loses little.
//
// A file that fails during play is said at once, in one line, and given up; the other one
// and the game carry on, and finish() reports the failure. What a failed file holds is
// whole lines only, so a recording cut short still replays.
class SessionLog {
 public:
  static constexpr std::chrono::milliseconds kFlushEvery{500};

  SessionLog() = default;
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Opens the recording and the trace (an empty path: none), each in place of what its
  // path held, and writes the recording's header. False, with `error`, when either
  // cannot be written, or when two of them and the script played (`script`, if any) are
  // one file: then no file is harmed, and none this run made is left.
  bool open(const std::string& recordPath, const std::string& tracePath,
            const std::optional<FileId>& script, const std::string& startedAt);

  // The recording's header line naming the data files (DataDigest), right after open.
  void noteData(const std::string& digest);

  // After each pass: its record, and the game as it stands after it.
  void pass(const PassRecord& record, const Shell& shell);

  // Writes out what is pending now; flushes fall due by themselves during pass().
  void flush();
  // Writes out what is pending and closes both files; false when anything could not be
  // written (each failure has been said on `say` as it happened).
  bool finish();
  // Closes the files, and removes any this run made, for a session that never started.
  void discard();

  OutputFile recording;
  OutputFile trace;
  std::string error;               // the first failure
  std::ostream* say = &std::cerr;  // where a failure during play is said

 private:
  void writeRun();
  void writeCheck();
  void write(OutputFile& file, std::string& text, const char* option, const char* what);

  Trace records;
  Trace lastRecord;         // the record of the last pass, for the recording's checks
  bool lastReplays = true;  // whether a replay of the recording runs that pass alike
  std::string runs;         // the recording's lines not yet written
  std::uint64_t tick = 0;   // the last pass seen
  KeyState runKeys;
  std::uint32_t runLength = 0;
  std::chrono::steady_clock::time_point lastFlush = std::chrono::steady_clock::now();
};
