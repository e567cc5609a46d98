/*
 * Turns the command line into the fields of Options, writes the help text and picks a window scale
 * that fits a screen. parse() handles one option at a time: it splits off or fetches the value,
 * checks that a value is there exactly when the option takes one, then stores it. The first bad
 * option stops it with `error` set, and the fields filled before that keep their values.
 */
#include "live/Options.h"

#include <vector>

#include "base/ErrorText.h"
#include "base/WholeNumber.h"

std::string Options::usage(const std::string& settingsPath, const std::string& statePath,
                           const std::string& logPath) {
  // A path this run cannot have (no HOME, no XDG variable) says why rather than nothing.
  const auto shown = [](const std::string& path, const char* variable) {
    // With an empty settings path the help reads "none (neither HOME nor XDG_CONFIG_HOME names a
    // folder)".
    return path.empty() ? "none (neither HOME nor " + std::string(variable) + " names a folder)"
                        : path;
  };
  // The sizes, the scale limit and the keys are written out in this text, not taken from
  // kMaxScale, World or the key handling, so a change there has to be made here too.
  return "usage: ostrevanne [OPTION]...\n"
         "Play Ostrevanne: a knight with a sword, a stone room and a hopping creature.\n"
         "\n"
         "  --record FILE   write the session as a replay script to FILE (- for standard\n"
         "                  output)\n"
         "  --trace FILE    write the trace of every pass to FILE (JSON Lines; - for\n"
         "                  standard output)\n"
         "  --replay FILE   play the script FILE (- for standard input) in the window;\n"
         "                  Escape ends it early\n"
         "  --fullscreen    start full screen (F11 toggles it while playing)\n"
         "  --scale N       open a window of N*256 by N*240 pixels, N from 1 to 8\n"
         "                  (without it: as the last run ended, 512x480 at first)\n"
         "  -h, --help      show this help and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "Paths are taken from the folder the game was started in.\n"
         "\n"
         "Keys (all but Escape, F11 and F12 can be moved in settings.ini):\n"
         "  Return          leave the title screen\n"
         "  Left, Right     walk and turn\n"
         "  Down            crouch\n"
         "  S               jump; hold it through the rise for one boost\n"
         "  A               thrust the sword\n"
         "  P, Pause        pause and resume\n"
         "  M               music off and on\n"
         "  - and =         music quieter and louder by a tenth\n"
         "  F11, Alt+Enter  full screen on and off\n"
         "  F12             save a screenshot\n"
         "  Escape          quit\n"
         "A gamepad plays too: the D-pad or left stick, south (A or Cross) jumps, west\n"
         "thrusts, Start leaves the title screen, Back pauses.\n"
         "Watching a replay (--replay), the keyboard steers the watching:\n"
         "  Space           pause and resume\n"
         "  Right           one pass on, while paused\n"
         "  Up, Down        double and halve the speed (1/8x to 8x)\n"
         "\n"
         "Files, as this run finds them:\n"
         "  settings.ini    " +
         shown(settingsPath, "XDG_CONFIG_HOME") +
         "\n"
         "  state.ini       " +
         shown(statePath, "XDG_STATE_HOME") +
         "\n"
         "  ostrevanne.log  " +
         shown(logPath, "XDG_STATE_HOME") +
         "\n"
         "                  (what the game said; the run before's is ostrevanne.log.1)\n"
         "Every setting: man ostrevanne (in the Windows zip, SETTINGS.txt).\n";
}

unsigned Options::fittingScale(unsigned asked, unsigned width, unsigned height) {
  // Both sides must fit. Asked for 8 on a 1920 by 1080 screen, the width alone would allow 7
  // (1792), but the height brings it down to 4 (960). The loop stops at 1 even when that is too
  // large, and an asked 0 comes back as 0.
  unsigned scale = asked;
  while (scale > 1 && (scale * World::kWidth > width || scale * World::kHeight > height)) {
    --scale;
  }
  return scale;
}

bool Options::parse(int argc, char** argv) {
  // Leaves out the program's name, so argc must be at least 1.
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    const std::size_t eq = name.find('=');
    // Only words with two dashes are split, and at the first equals sign: "--record=a=b" gives the
    // value "a=b", while "-h=1" stays whole and ends as an unknown option.
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }

    const bool takesValue =
        name == "--record" || name == "--trace" || name == "--replay" || name == "--scale";
    if (takesValue && !hasValue) {
      // The next word is the value whatever it looks like: "--record --trace" records to a file
      // named "--trace". Advancing `i` keeps that word from being read as an option as well.
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
    } else if (hasValue && (name == "--fullscreen" || name == "--help" || name == "--version")) {
      // An unknown option with a value is not caught here; it goes on to the last branch, which
      // names it without the value.
      error = name + " takes no value";
      return false;
    }
    // Catches "--record=" and an empty argument alike. An empty path means that the option was not
    // given, so it cannot pass as a value.
    if (takesValue && value.empty()) {
      error = name + " needs a value";
      return false;
    }

    // An option given twice keeps the later value.
    if (name == "--record") {
      recordPath = value;
    } else if (name == "--trace") {
      tracePath = value;
    } else if (name == "--replay") {
      replayPath = value;
    } else if (name == "--scale") {
      if (!WholeNumber::readInRange(value, 1, kMaxScale, scale)) {
        error = "--scale " + ErrorText::quoted(value) + " is not a whole number from 1 to " +
                std::to_string(kMaxScale);
        return false;
      }
    } else if (name == "--fullscreen") {
      fullScreen = true;
    } else if (name == "--help" || name == "-h") {
      // Only noted: the reading goes on, so a bad option after --help still makes parse() fail.
      help = true;
    } else if (name == "--version") {
      version = true;
    } else {
      error = "unknown option " + ErrorText::quoted(name);
      return false;
    }
  }
  return true;
}
