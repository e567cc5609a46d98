#include "session/SessionLog.h"

#include <cerrno>
#include <cstring>

#include "session/Script.h"

namespace {

std::string quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string cannotWrite(const char* option, const std::string& path) {
  return std::string("cannot write ") + option + " file " + quoted(path) + ": " +
         std::strerror(errno);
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
  for (const Output& out : outputs) {
    if (opened && out.file.isOpen() && !out.file.begin()) {
      error = cannotWrite(out.option, out.path);
      opened = false;
    }
  }
  if (opened && recording.isOpen()) {
    const std::string header =
        "# ostrevanne " OSTREVANNE_VERSION " session, recorded " + startedAt +
        "\n"
        "# replay it with: ostrevanne --replay FILE, or ostrevanne-replay FILE\n";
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
  if (trace.isOpen()) {
    records.pass(record, shell);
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
  if (!file.write(text)) {
    const std::string why = cannotWrite(option, file.path);
    *say << "ostrevanne: " << what << " stopped at pass " << tick << ": " << why << "\n";
    if (error.empty()) {
      error = why;
    }
    // What is on disk is whole lines; the file is given up and the game plays on.
    file.close();
  }
  text.clear();
}

void SessionLog::discard() {
  recording.discard();
  trace.discard();
}

bool SessionLog::finish() {
  flush();
  for (auto [file, option] : {std::pair{&recording, "--record"}, std::pair{&trace, "--trace"}}) {
    if (file->isOpen() && !file->close()) {
      const std::string why = cannotWrite(option, file->path);
      *say << "ostrevanne: " << why << "\n";
      if (error.empty()) {
        error = why;
      }
    }
  }
  return error.empty();
}
