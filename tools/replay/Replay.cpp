#include "tools/replay/Replay.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "platform/DataFolder.h"
#include "platform/DisplayConnection.h"
#include "session/Desync.h"
#include "session/RecordingCheck.h"
#include "session/ScriptedGame.h"
#include "session/Trace.h"

namespace {

bool parseTick(const std::string& text, std::uint64_t& tick) {
  if (text.empty() || text.size() > 18) {
    return false;
  }
  tick = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    tick = tick * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return tick >= 1;
}

// SFML's PNG writer reports success whatever its writes did (a full disk leaves a short
// file), so a picture counts as saved only once it reads back the same.
bool savePicture(const sf::Image& frame, const std::string& path) {
  // SFML's own complaint would be a second line beside the tool's.
  std::ostringstream quiet;
  std::streambuf* const complaints = sf::err().rdbuf(quiet.rdbuf());
  sf::Image saved;
  const bool same = frame.saveToFile(path) && saved.loadFromFile(path) &&
                    saved.getSize() == frame.getSize() &&
                    std::memcmp(saved.getPixelsPtr(), frame.getPixelsPtr(),
                                std::size_t{4} * frame.getSize().x * frame.getSize().y) == 0;
  sf::err().rdbuf(complaints);
  return same;
}

// Writes TEXT to OUT and empties it; false when the write failed.
bool writeOut(std::string& text, std::FILE* out) {
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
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
      error =
          "unknown option \"" + arg + "\" (usage: ostrevanne-replay [--shot N=FILE]... [SCRIPT])";
      return false;
    } else {
      scripts.push_back(arg);
      continue;
    }
    const std::size_t eq = shot.find('=');
    std::uint64_t tick = 0;
    if (eq == std::string::npos || eq + 1 == shot.size() || !parseTick(shot.substr(0, eq), tick)) {
      error = "--shot \"" + shot + "\" is not N=FILE with N a pass number from 1";
      return false;
    }
    shots.emplace(tick, DataFolder::absolute(shot.substr(eq + 1)));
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
      path = path == "-" ? path : DataFolder::absolute(path);
    }
  } else if (scripts.size() > 1) {
    error = "only one script may be given";
    return false;
  } else if (!scripts.empty()) {
    scriptPath = scripts[0];
    haveScript = true;
  }
  return true;
}

bool Replay::readScript() {
  bool read;
  if (haveScript && scriptPath != "-") {
    read = script.load(scriptPath);
  } else if (streams.inputClosed) {
    script.error = "cannot read script from standard input: it is closed";
    read = false;
  } else {
    read = script.read(stdin, "from standard input");
  }
  if (!read) {
    error = script.error;
  }
  return read;
}

int Replay::run(std::FILE* out) {
  const DisplayConnection display;
  if (!display.isOpen()) {
    error = "cannot run: no X display (is DISPLAY set?); the pictures live in OpenGL textures";
    return kCannotRun;
  }
  if (const std::string unfit = display.unfit(); !unfit.empty()) {
    error = "cannot run: " + unfit;
    return kCannotRun;
  }
  ScriptedGame game;
  if (!game.ready()) {
    error = "cannot run: no offscreen render target";
    return kCannotRun;
  }

  RecordingCheck checks;
  if (!checks.read(script)) {
    error = checks.error;
    return kBadInput;
  }
  Desync verified(checks);
  headerNote = verified.headerNote(OSTREVANNE_VERSION, dataDigest);
  if (!headerNote.empty() && !quiet) {
    std::cerr << "ostrevanne-replay: " << headerNote << "\n";
  }
  desync.clear();
  checked.clear();

  Trace trace;
  std::uint64_t tick = 0;
  for (const ScriptLine& line : script.lines) {
    for (std::uint32_t n = 0; n < line.count && game.window.isOpen(); ++n) {
      game.window.setDrawing(shots.count(tick + 1) != 0);
      const Level* ran = game.shell->levels[game.shell->currentIndex];
      game.pass(line.keys);
      ++tick;
      const std::size_t recordAt = trace.text.size();
      trace.pass(tick, *game.shell, ran, game.window.isOpen(), game.music.calls);
      if (verified.wants(tick) && verified.pass(tick, trace.text.substr(recordAt))) {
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
      } else if (trace.text.size() > (1u << 16) && !writeOut(trace.text, out)) {
        return cannotWriteTrace();
      }

      auto [first, last] = shots.equal_range(tick);
      if (first != last) {
        const sf::Image frame = game.window.getTexture().copyToImage();
        for (auto it = first; it != last; ++it) {
          if (!savePicture(frame, it->second)) {
            error = "cannot write the frame of pass " + std::to_string(tick) + " to " + it->second;
            return kCannotRun;
          }
        }
      }
    }
  }
  if (verified.end(tick)) {
    noteDesync(verified.line);
  }
  if (out && (!writeOut(trace.text, out) || std::fflush(out) != 0)) {
    return cannotWriteTrace();
  }
  // Not a fault (a script may end early on Escape), but a picture asked for and not made
  // is worth a word.
  for (auto it = shots.upper_bound(tick); it != shots.end(); ++it) {
    std::cerr << "ostrevanne-replay: --shot " << it->first << "=" << it->second
              << " saved nothing: the run ended after pass " << tick << "\n";
  }
  return desync.empty() ? kOk : kDesync;
}

void Replay::noteDesync(const std::string& line) {
  desync = line;
  if (!quiet) {
    std::cerr << "ostrevanne-replay: " << line << "\n";
  }
}

int Replay::runEach(std::FILE* out) {
  quiet = true;
  int worst = kOk;
  // Ranked by how much they say against the scripts: a run that could not be made at all
  // first, then a script that could not be read, then a desync.
  const auto rank = [](int status) {
    return status == kCannotRun ? 3 : status == kBadInput ? 2 : status == kDesync ? 1 : 0;
  };
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const std::string& path = scripts[i];
    scriptPath = path;
    haveScript = true;
    int status = readScript() ? run(nullptr) : kBadInput;
    std::string said;
    if (status == kCannotRun) {
      said = error;
    } else if (status == kBadInput) {
      said = error;
    } else if (rewriteChecks) {
      status = rewrite(path);
      const std::string done = rewritten ? "checks rewritten" : "checks unchanged";
      said = status != kOk ? error : (desync.empty() ? done : done + "; they were: " + desync);
    } else {
      said = status == kDesync ? desync : "ok";
      if (!headerNote.empty()) {
        said += " (" + headerNote.substr(0, headerNote.find(';')) + ")";
      }
    }
    const std::string line = given[i] + ": " + said + "\n";
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fflush(out) != 0) {
      error = std::string("cannot write to standard output: ") + std::strerror(errno);
      return kCannotRun;
    }
    worst = rank(status) > rank(worst) ? status : worst;
    if (status == kCannotRun) {
      break;
    }
  }
  return worst;
}

int Replay::rewrite(const std::string& path) {
  if (!RecordingCheck::rewriteFile(path, script, OSTREVANNE_VERSION, dataDigest, checked, rewritten,
                                   error)) {
    return kCannotRun;
  }
  return kOk;
}

int Replay::cannotWriteTrace() {
  error = std::string("cannot write the trace: ") + std::strerror(errno);
  return kCannotRun;
}
