#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "session/Trace.h"
#include "shell/KeyState.h"

class Level;
class Shell;

// What the live game writes of a session: the keys of every pass as a replay script
// (--record), and the trace of every pass (--trace), the same records the replay tool
// prints. Both files are flushed at least twice a second, so that a crash loses little.
class SessionLog {
 public:
  static constexpr std::chrono::milliseconds kFlushEvery{500};

  SessionLog() = default;
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Each replaces the file; false, with `error`, when it cannot be written.
  bool openRecording(const std::string& path, const std::string& startedAt);
  // The recording's header line naming the data files (DataDigest), once the data folder
  // is known.
  void noteData(const std::string& digest);
  bool openTrace(const std::string& path);

  // After each pass: the keys it read, the level that ran it, and its music calls.
  void pass(const Shell& shell, const KeyState& keys, const Level* ran, bool open,
            const std::vector<std::string>& musicCalls);

  // Writes out what is pending and closes both files; false, with `error`, when anything
  // could not be written.
  bool finish();
  // Closes and removes the files opened so far, for a session that never started.
  void discard();

  std::FILE* recording = nullptr;
  std::FILE* trace = nullptr;
  std::string recordingPath;
  std::string tracePath;
  std::string error;

 private:
  void writeRun();
  void writeCheck();
  void flush();

  Trace records;
  Trace lastRecord;  // the record of the last pass, for the recording's checks
  std::uint64_t tick = 0;
  KeyState runKeys;
  std::uint32_t runLength = 0;
  std::chrono::steady_clock::time_point lastFlush = std::chrono::steady_clock::now();
};
