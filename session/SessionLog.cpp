#include "session/SessionLog.h"

#include <cerrno>
#include <cstring>

#include "session/RecordingCheck.h"
#include "session/Script.h"

namespace {

std::string quoted(const std::string& path) {
  return "\"" + path + "\"" + (path == OutputFile::kStandardOutput ? " (standard output)" : "");
}

std::string cannotWrite(const char* option, const std::string& path) {
  return std::string("cannot write ") + option + " file " + quoted(path) + ": " +
         std::strerror(errno);
}

// A file whose reader took nothing for too long: where it ends, and why.
std::string cutShort(const char* what, const OutputFile& file) {
  return std::string(what) + " cut after pass " + std::to_string(file.cutAfter) + ": " +
         file.cutWhy + " (" + quoted(file.path) + ")";
}

}  // namespace

SessionLog::~SessionLog() {
  finish();
}

bool SessionLog::open(const std::string& recordPath, const std::string& tracePath,
                      const std::optional<FileId>& script, const std::string& startedAt) {
  struct Output {
    OutputFile& file;
    const std::string& path;
    const char* option;
  };
  const Output outputs[] = {{recording, recordPath, "--record"}, {trace, tracePath, "--trace"}};
  bool opened = true;
  for (const Output& out : outputs) {
    if (opened && !out.path.empty() && !out.file.open(out.path)) {
      error = cannotWrite(out.option, out.path);
      opened = false;
    }
  }
  // Nothing is emptied before every file is known to be a file of its own: the script
  // being played may be one of them under another name.
  for (const Output& out : outputs) {
    if (opened && out.file.isOpen() && script && out.file.id == *script) {
      error = std::string(out.option) + " " + quoted(out.path) +
              " is the script being played (--replay); give it a file of its own";
      opened = false;
    }
  }
  if (opened && recording.isOpen() && trace.isOpen() && recording.id == trace.id) {
    error = "--record " + quoted(recordPath) + " and --trace " + quoted(tracePath) +
            " are the same file; give each a file of its own";
    opened = false;
  }
  // Every file is tried before any is emptied, so that a command refused for one of them
  // leaves the others as they were.
  for (const Output& out : outputs) {
    if (opened && out.file.isOpen() && !out.file.probe()) {
      error = cannotWrite(out.option, out.path);
      opened = false;
    }
  }
  for (const Output& out : outputs) {
    if (opened && out.file.isOpen() && !out.file.empty()) {
      error = cannotWrite(out.option, out.path);
      opened = false;
    }
  }
  if (opened && recording.isOpen()) {
    const std::string header =
        "# ostrevanne " OSTREVANNE_VERSION " session, recorded " + startedAt +
        "\n"
        "# replay it with: ostrevanne --replay FILE, or ostrevanne-replay FILE\n" +
        RecordingCheck::versionLine(OSTREVANNE_VERSION);
    if (!recording.write(header)) {
      error = cannotWrite("--record", recordPath);
      opened = false;
    }
  }
  if (!opened) {
    discard();
  }
  return opened;
}

void SessionLog::noteData(const std::string& digest) {
  if (recording.isOpen()) {
    runs += RecordingCheck::dataLine(digest);
    write(recording, runs, "--record", "recording");
  }
}

void SessionLog::pass(const PassRecord& record, const Shell& shell) {
  if (!recording.isOpen() && !trace.isOpen()) {
    return;
  }
  tick = record.tick;
  if (recording.isOpen()) {
    if (runLength > 0 && record.keys != runKeys) {
      writeRun();
    }
    runKeys = record.keys;
    ++runLength;
  }
  // A pass closed by what no script holds (the close button, a signal) replays open: its
  // record is not the recording's to check.
  lastReplays = record.open || record.keys.isDown(sf::Keyboard::Escape);
  // One record serves the trace and the recording's checks.
  lastRecord.text.clear();
  lastRecord.pass(record, shell);
  if (trace.isOpen()) {
    records.text += lastRecord.text;
    if (trace.pipe) {
      // A pipe's reader gets each pass as it ends, in a write of its own: a cut falls
      // between two of them.
      write(trace, records.text, "--trace", "trace");
    }
  }
  if (recording.isOpen() && tick % RecordingCheck::kEvery == 0 && lastReplays) {
    writeCheck();
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush >= kFlushEvery) {
    lastFlush = now;
    flush();
  }
}

void SessionLog::writeRun() {
  runs += Script::lineText({runLength, runKeys});
  runLength = 0;
}

// The check of the pass just recorded, after the run it ends.
void SessionLog::writeCheck() {
  if (runLength > 0) {
    writeRun();
  }
  runs += RecordingCheck::checkLine(lastRecord.text);
  lastRecord.text.clear();
}

void SessionLog::flush() {
  if (recording.isOpen()) {
    // A run still going on is written as it stands; the next line carries it on.
    if (runLength > 0) {
      writeRun();
    }
    write(recording, runs, "--record", "recording");
  }
  if (trace.isOpen()) {
    write(trace, records.text, "--trace", "trace");
  }
}

void SessionLog::write(OutputFile& file, std::string& text, const char* option, const char* what) {
  if (text.empty() && file.regular) {
    return;
  }
  if (!file.write(text, tick)) {
    const std::string why = cannotWrite(option, file.path);
    if (file.cut) {
      *say << "ostrevanne: " << cutShort(what, file) << "; the game plays on without it\n";
    } else {
      *say << "ostrevanne: " << what << " stopped at pass "
           << (file.lostFrom ? file.lostFrom : tick) << ": " << why << "\n";
    }
    if (error.empty()) {
      error = file.cut ? cutShort(what, file) : why;
    }
    // What is on disk is whole lines; the file is given up and the game plays on.
    file.giveUp();
  }
  text.clear();
}

void SessionLog::discard() {
  recording.discard();
  trace.discard();
}

bool SessionLog::finish() {
  // The last pass is checked too, unless it was just checked.
  if (recording.isOpen() && !lastRecord.text.empty() && lastReplays) {
    writeCheck();
  }
  flush();
  struct Output {
    OutputFile* file;
    const char* option;
    const char* what;
  };
  for (auto [file, option, what] :
       {Output{&recording, "--record", "recording"}, Output{&trace, "--trace", "trace"}}) {
    if (file->isOpen() && !file->close()) {
      const std::string why = file->cut ? cutShort(what, *file) : cannotWrite(option, file->path);
      *say << "ostrevanne: " << why << "\n";
      if (error.empty()) {
        error = why;
      }
    }
  }
  return error.empty();
}
