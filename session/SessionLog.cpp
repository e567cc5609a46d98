#include "session/SessionLog.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "session/RecordingCheck.h"

namespace {

bool writeText(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

std::string cannotWrite(const char* option, const std::string& path) {
  return std::string("cannot write ") + option + " file \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

SessionLog::~SessionLog() {
  finish();
}

bool SessionLog::openRecording(const std::string& path, const std::string& startedAt) {
  recordingPath = path;
  recording = std::fopen(path.c_str(), "w");
  if (!recording) {
    error = cannotWrite("--record", path);
    return false;
  }
  const std::string header =
      "# ostrevanne " OSTREVANNE_VERSION " session, recorded " + startedAt +
      "\n"
      "# replay it with: ostrevanne --replay FILE, or ostrevanne-replay FILE\n" +
      RecordingCheck::versionLine(OSTREVANNE_VERSION);
  if (!writeText(recording, header) || std::fflush(recording) != 0) {
    error = cannotWrite("--record", path);
    return false;
  }
  return true;
}

void SessionLog::noteData(const std::string& digest) {
  if (recording && !writeText(recording, RecordingCheck::dataLine(digest)) && error.empty()) {
    error = cannotWrite("--record", recordingPath);
  }
}

bool SessionLog::openTrace(const std::string& path) {
  tracePath = path;
  trace = std::fopen(path.c_str(), "w");
  if (!trace) {
    error = cannotWrite("--trace", path);
    return false;
  }
  return true;
}

void SessionLog::pass(const Shell& shell, const KeyState& keys, const Level* ran, bool open,
                      const std::vector<std::string>& musicCalls) {
  if (!recording && !trace) {
    return;
  }
  ++tick;
  if (recording) {
    if (runLength > 0 && keys != runKeys) {
      writeRun();
    }
    runKeys = keys;
    ++runLength;
  }
  // One record serves the trace and the recording's checks.
  lastRecord.text.clear();
  lastRecord.pass(tick, shell, ran, open, musicCalls);
  if (trace) {
    records.text += lastRecord.text;
  }
  if (recording && tick % RecordingCheck::kEvery == 0) {
    writeCheck();
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush >= kFlushEvery) {
    lastFlush = now;
    flush();
  }
}

void SessionLog::writeRun() {
  std::string line = std::to_string(runLength);
  for (const GameKey& k : kGameKeys) {
    if (runKeys.isDown(k.key)) {
      line += ' ';
      line += k.name;
    }
  }
  line += '\n';
  if (!writeText(recording, line) && error.empty()) {
    error = cannotWrite("--record", recordingPath);
  }
  runLength = 0;
}

// The check of the pass just recorded, after the run it ends.
void SessionLog::writeCheck() {
  if (runLength > 0) {
    writeRun();
  }
  if (!writeText(recording, RecordingCheck::checkLine(lastRecord.text)) && error.empty()) {
    error = cannotWrite("--record", recordingPath);
  }
  lastRecord.text.clear();
}

void SessionLog::flush() {
  if (recording) {
    // A run still going on is written as it stands; the next line carries it on.
    if (runLength > 0) {
      writeRun();
    }
    if (std::fflush(recording) != 0 && error.empty()) {
      error = cannotWrite("--record", recordingPath);
    }
  }
  if (trace) {
    if ((!writeText(trace, records.text) || std::fflush(trace) != 0) && error.empty()) {
      error = cannotWrite("--trace", tracePath);
    }
    records.text.clear();
  }
}

void SessionLog::discard() {
  for (auto [file, path] : {std::pair{&recording, &recordingPath}, std::pair{&trace, &tracePath}}) {
    if (*file) {
      std::fclose(*file);
      *file = nullptr;
      std::remove(path->c_str());
    }
  }
}

bool SessionLog::finish() {
  // The last pass is checked too, unless it was just checked.
  if (recording && !lastRecord.text.empty()) {
    writeCheck();
  }
  flush();
  for (std::FILE** file : {&recording, &trace}) {
    if (*file) {
      if (std::fclose(*file) != 0 && error.empty()) {
        error = cannotWrite(file == &recording ? "--record" : "--trace",
                            file == &recording ? recordingPath : tracePath);
      }
      *file = nullptr;
    }
  }
  return error.empty();
}
