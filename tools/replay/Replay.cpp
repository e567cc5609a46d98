#include "tools/replay/Replay.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "base/ErrorText.h"
#include "base/Files.h"
#include "base/WholeNumber.h"
#include "process/DisplayConnection.h"
#include "process/Signals.h"
#include "session/Desync.h"
#include "session/RecordingCheck.h"
#include "session/ScriptedGame.h"
#include "session/Trace.h"

namespace {

// Folds only ASCII capitals, whatever the locale, so "a.PNG" passes, and so does a bare ".png".
bool endsInPng(const std::string& path) {
  static const char kEnd[] = ".png";
  const std::size_t size = sizeof kEnd - 1;
  if (path.size() < size) {
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const char c = path[path.size() - size + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kEnd[i]) {
      return false;
    }
  }
  return true;
}

// A relative path is taken from the folder the tool was started in; once that folder has
// been removed, there is none to take it from.
bool startingFolderKnown() {
  return !Files::absolute(".").empty();
}

bool isRegularFile(const std::string& path) {
  Files::Error error;
  const std::optional<Files::Info> info = Files::look(path, error, true);
  return info && info->kind == Files::Kind::kRegular;
}

// Where PATH's file is, or would be made: the file itself when there is one, else its
// folder and its name, so that "a.png" and "./a.png" are one place before either exists.
struct Place {
  FileId file;
  std::string name;  // empty for a file that is there

  static std::optional<Place> of(const std::string& path) {
    if (const std::optional<FileId> file = FileId::at(path)) {
      return Place{*file, ""};
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::optional<FileId> in = FileId::at(folder);
    if (!in) {
      return std::nullopt;  // the save will fail, and say so
    }
    return Place{*in, path.substr(slash == std::string::npos ? 0 : slash + 1)};
  }

  bool operator==(const Place& other) const { return file == other.file && name == other.name; }
};

// SFML's PNG writer reports success whatever its writes did (a full disk leaves a short
// file), so a picture counts as saved only once it reads back the same. A failed save
// removes the file it made, and only that: never one that was there before.
bool savePicture(const sf::Image& frame, const std::string& path) {
  Files::Error error;
  const bool existed = Files::look(path, error, true).has_value();
  // SFML's own complaint would be a second line beside the tool's.
  std::ostringstream quiet;
  std::streambuf* const complaints = sf::err().rdbuf(quiet.rdbuf());
  sf::Image saved;
  const bool same = frame.saveToFile(path) && saved.loadFromFile(path) &&
                    saved.getSize() == frame.getSize() &&
                    std::memcmp(saved.getPixelsPtr(), frame.getPixelsPtr(),
                                std::size_t{4} * frame.getSize().x * frame.getSize().y) == 0;
  sf::err().rdbuf(complaints);
  if (!same && !existed && isRegularFile(path)) {
    const int cause = errno;
    Files::remove(path);
    errno = cause;
  }
  return same;
}

// Writes TEXT, whose last record is pass TICK's, to OUT and empties it; false when the write
// failed or was cut.
bool writeOut(std::string& text, std::uint64_t tick, OutputFile& out) {
  const bool written = text.empty() || out.write(text, tick);
  text.clear();
  return written;
}

}  // namespace

bool Replay::parseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string shot;
    if (arg == "--shot") {
      if (i + 1 >= argc) {
        error = "--shot needs N=FILE";
        return false;
      }
      shot = argv[++i];
    } else if (arg.rfind("--shot=", 0) == 0) {
      shot = arg.substr(7);
    } else if (arg == "--help") {
      help = true;
      continue;
    } else if (arg == "--version") {
      version = true;
      continue;
    } else if (arg == "--verify") {
      verify = true;
      continue;
    } else if (arg == "--rewrite-checks") {
      rewriteChecks = true;
      continue;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + ErrorText::quoted(arg) +
              " (usage: ostrevanne-replay [--shot N=FILE]... [SCRIPT])";
      return false;
    } else {
      scripts.push_back(arg);
      continue;
    }
    const std::size_t eq = shot.find('=');
    std::uint64_t tick = 0;
    if (eq == std::string::npos || eq + 1 == shot.size() ||
        !WholeNumber::readInRange(shot.substr(0, eq), 1, WholeNumber::kMost, tick)) {
      error = "--shot " + ErrorText::quoted(shot) + " is not N=FILE with N a pass number from 1";
      return false;
    }
    const std::string path = shot.substr(eq + 1);
    if (!endsInPng(path)) {
      error = "--shot " + ErrorText::quoted(shot) +
              ": frames are saved as PNG only, so FILE must end in .png";
      return false;
    }
    if (path[0] != '/' && !startingFolderKnown()) {
      error = "--shot " + ErrorText::quoted(shot) +
              ": a relative path, and the folder this was started in is gone (give a full path)";
      return false;
    }
    shots.emplace(tick, path);
  }

  if (verify || rewriteChecks) {
    if (verify && rewriteChecks) {
      error = "--verify and --rewrite-checks do not go together";
      return false;
    }
    const char* mode = verify ? "--verify" : "--rewrite-checks";
    if (!shots.empty()) {
      error = std::string("--shot does not go with ") + mode;
      return false;
    }
    if (scripts.empty()) {
      error = std::string(mode) + " needs at least one script";
      return false;
    }
    given = scripts;
    for (std::string& path : scripts) {
      if (path == "-" && rewriteChecks) {
        error = "--rewrite-checks writes files: standard input cannot be rewritten";
        return false;
      }
    }
  } else if (scripts.size() > 1) {
    error = "only one script may be given";
    return false;
  } else if (!scripts.empty()) {
    scriptPath = scripts[0];
    haveScript = true;
  }
  return shotsOfTheirOwn();
}

// A frame written over the script or the trace, or two frames into one file, would lose
// one of them.
bool Replay::shotsOfTheirOwn() {
  const std::optional<FileId> script =
      !haveScript || scriptPath == "-" ? FileId::of(fileno(stdin)) : FileId::at(scriptPath);
  const std::optional<FileId> trace = FileId::of(fileno(stdout));
  std::vector<std::pair<Place, std::string>> places;
  for (const auto& [tick, path] : shots) {
    const std::optional<Place> place = Place::of(path);
    const std::string shot = "--shot " + std::to_string(tick) + "=" + ErrorText::quoted(path);
    if (!place) {
      continue;
    }
    if (script && place->name.empty() && place->file == *script) {
      error = shot + " is the script being played; give the frame a file of its own";
      return false;
    }
    if (trace && place->name.empty() && place->file == *trace) {
      error = shot + " is where the trace goes (standard output); give the frame a file of its own";
      return false;
    }
    for (const auto& [other, otherShot] : places) {
      if (other == *place) {
        error =
            otherShot + " and " + shot + " are the same file; give each frame a file of its own";
        return false;
      }
    }
    places.emplace_back(*place, shot);
  }
  return true;
}

bool Replay::readScript() {
  const bool read = script.take(haveScript ? scriptPath : "-", streams.inputClosed);
  if (!read) {
    error = script.error;
  }
  return read;
}

int Replay::run(OutputFile* out) {
  // The pictures live in OpenGL textures, even offscreen.
  const DisplayConnection display;
  if (const std::string problem = display.problem(); !problem.empty()) {
    error = "cannot run: " + problem;
    return ExitStatus::kCannotRun;
  }
  ScriptedGame game;
  if (!game.ready()) {
    error = "cannot run: no offscreen render target";
    return ExitStatus::kCannotRun;
  }

  RecordingCheck checks;
  if (!checks.read(script)) {
    error = checks.error;
    return ExitStatus::kBadInput;
  }
  Desync verified(checks);
  headerNote = verified.headerNote(OSTREVANNE_VERSION, dataDigest);
  if (!headerNote.empty() && !quiet) {
    std::cerr << ErrorText::line("ostrevanne-replay", headerNote);
  }
  desync.clear();
  checked.clear();

  Trace trace;
  std::uint64_t tick = 0;
  // A stop signal (Signals::catchStops) ends the run after its pass, with the trace so far
  // written out.
  for (const ScriptLine& line : script.lines) {
    for (std::uint32_t n = 0; n < line.count && game.window.isOpen() && Signals::stop() == 0; ++n) {
      game.window.setDrawing(shots.count(tick + 1) != 0);
      const PassRecord& record = game.pass(line.keys);
      tick = record.tick;
      const std::size_t recordAt = trace.text.size();
      trace.pass(record, *game.shell);
      if (verified.check(record, *game.shell)) {
        noteDesync(verified.line);
      }
      if (rewriteChecks) {
        // Every record is kept until the next replaces it: the last one is checked too.
        if (!checked.empty() && checked.rbegin()->first % RecordingCheck::kEvery != 0) {
          checked.erase(std::prev(checked.end()));
        }
        checked.emplace(tick, trace.text.substr(recordAt, trace.text.size() - recordAt - 1));
      }
      if (!out) {
        trace.text.clear();
      } else if ((out->pipe || trace.text.size() > (1u << 16)) &&
                 !writeOut(trace.text, tick, *out)) {
        // Into a pipe each pass's record goes on its own, so that a reader who stops
        // reading has whole records up to a known pass.
        return cannotWriteTrace(*out);
      }

      auto [first, last] = shots.equal_range(tick);
      if (first != last) {
        const sf::Image frame = game.window.getTexture().copyToImage();
        for (auto it = first; it != last; ++it) {
          if (!savePicture(frame, it->second)) {
            error = "cannot write the frame of pass " + std::to_string(tick) + " to " +
                    ErrorText::quoted(it->second);
            return ExitStatus::kCannotRun;
          }
        }
      }
    }
  }
  if (verified.end(tick)) {
    noteDesync(verified.line);
  }
  compared = verified.compared;
  if (out && (!writeOut(trace.text, tick, *out) || !out->close())) {
    return cannotWriteTrace(*out);
  }
  // Not a fault (a script may end early on Escape), but a picture asked for and not made
  // is worth a word.
  for (auto it = shots.upper_bound(tick); it != shots.end(); ++it) {
    std::cerr << ErrorText::line(
        "ostrevanne-replay",
        "--shot " + std::to_string(it->first) + "=" + ErrorText::quoted(it->second) +
            " saved nothing: the run ended after pass " + std::to_string(tick));
  }
  return desync.empty() ? ExitStatus::kOk : ExitStatus::kDesync;
}

void Replay::noteDesync(const std::string& line) {
  desync = line;
  if (!quiet) {
    std::cerr << ErrorText::line("ostrevanne-replay", line);
  }
}

int Replay::runEach(std::FILE* out) {
  quiet = true;
  int worst = ExitStatus::kOk;
  // Ranked by how much they say against the scripts: a run that could not be made at all
  // first, then a script that could not be read, then a desync, then one not verified.
  const auto rank = [](int status) {
    return status == ExitStatus::kCannotRun    ? 4
           : status == ExitStatus::kBadInput   ? 3
           : status == ExitStatus::kDesync     ? 2
           : status == ExitStatus::kUnverified ? 1
                                               : 0;
  };
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const std::string& path = scripts[i];
    scriptPath = path;
    haveScript = true;
    int status = readScript() ? run(nullptr) : ExitStatus::kBadInput;
    const std::string said = verdict(path, status);
    // What a recording holds (a check's values, its version) shows as error lines do.
    const std::string line = ErrorText::oneLine(given[i] + ": " + said);
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fflush(out) != 0) {
      error = std::string("cannot write to standard output: ") + std::strerror(errno);
      return ExitStatus::kCannotRun;
    }
    worst = rank(status) > rank(worst) ? status : worst;
    if (status == ExitStatus::kCannotRun) {
      break;
    }
  }
  return worst;
}

std::string Replay::verdict(const std::string& path, int& status) {
  if (status == ExitStatus::kCannotRun || status == ExitStatus::kBadInput) {
    return error;
  }
  if (rewriteChecks) {
    status = rewrite(path);
    const std::string done = rewritten ? "checks rewritten" : "checks unchanged";
    if (status != ExitStatus::kOk) {
      return error;
    }
    return desync.empty() ? done : done + "; they were: " + desync;
  }
  // An ok is a check compared: a file without any (empty, or its #@ lines removed) proves
  // nothing.
  if (status == ExitStatus::kOk && compared == 0) {
    status = ExitStatus::kUnverified;
  }
  std::string said = status == ExitStatus::kDesync       ? desync
                     : status == ExitStatus::kUnverified ? "not verified: no checks"
                                                         : "ok";
  if (!headerNote.empty()) {
    said += " (" + headerNote.substr(0, headerNote.find(';')) + ")";
  }
  return said;
}

int Replay::rewrite(const std::string& path) {
  return RecordingCheck::rewriteFile(path, script, OSTREVANNE_VERSION, dataDigest, checked,
                                     rewritten, error);
}

int Replay::cannotWriteTrace(const OutputFile& out) {
  error = out.cut ? "trace cut after pass " + std::to_string(out.cutAfter) + ": " + out.cutWhy +
                        " (standard output)"
                  : std::string("cannot write the trace: ") + std::strerror(errno);
  return ExitStatus::kCannotRun;
}
