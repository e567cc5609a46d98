/*
 * Runs the game and an empty loop as separate processes, gathers the figures they print and sets
 * them out in a table against targets. main reads the options, then either compares the game's
 * display modes or measures start-up in short runs and pacing in long ones. Both ways go through
 * runMeasured, which fills a Figures from one run; numbers are collected by name over the rounds
 * and reduced by median, while words are taken from the last run. A missed target is only printed:
 * the exit status is 1 when a run fails and 2 for bad options.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/PacingRun.h"

extern char** environ;

namespace {

// What one run reported: numbers by name, and the few answers that are words.
struct Figures {
  std::map<std::string, double> numbers;
  // Values that are not wholly a number, kept as printed.
  std::map<std::string, std::string> words;
};

// Starts one measured program with the exec time in its environment and reads back its
// "name value" lines. Programs run one at a time, so that neither loads the machine while
// the other is measured.
bool runMeasured(const std::vector<std::string>& command, Figures& figures,
                 const std::vector<std::string>& environment = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy onto standard output must come before the closes, since the child performs these
  // actions in the order they were added.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  // SFML and Mesa talk on standard error (a missing vertical sync, say); it is shown only
  // when the run fails.
  char errorPath[] = "/tmp/ostrevanne-pacing-XXXXXX";
  const int errorFile = mkstemp(errorPath);
  // Without a temporary file the child simply keeps this program's standard error, and a failure
  // is reported without its text.
  if (errorFile >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errorFile);
  }

  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  // Both lists end in a null pointer, as posix_spawn requires. They hold pointers into the
  // caller's strings, which outlive the call.
  argv.push_back(nullptr);

  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    // A value inherited from this program's own environment is left out, so that the child finds
    // one exec time, the one added below.
    if (std::string(*e).rfind("OSTREVANNE_BENCH_EXEC_NS=", 0) != 0) {
      envp.push_back(*e);
    }
  }
  for (const std::string& variable : environment) {
    envp.push_back(const_cast<char*>(variable.c_str()));
  }
  char execVariable[64];
  // Only the buffer's address is stored here; its text is written just before the spawn, so that
  // preparing the lists is not counted as the child's start-up.
  envp.push_back(execVariable);
  envp.push_back(nullptr);

  // The steady clock is the monotonic clock the measured program reads its first frame by.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::snprintf(
      execVariable, sizeof execVariable, "OSTREVANNE_BENCH_EXEC_NS=%lld",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the writing end must go, or the read loop below would never see the end
  // of the output.
  close(pipeEnds[1]);
  std::string errors;
  const auto collectErrors = [&]() {
    if (errorFile < 0) {
      return;
    }
    // The child wrote through a duplicate that shares this file's offset, so reading has to go
    // back to the start first.
    lseek(errorFile, 0, SEEK_SET);
    char text[4096];
    ssize_t got = 0;
    while ((got = read(errorFile, text, sizeof text)) > 0) {
      errors.append(text, static_cast<std::size_t>(got));
    }
    close(errorFile);
    unlink(errorPath);
  };
  if (spawned != 0) {
    collectErrors();
    close(pipeEnds[0]);
    std::fprintf(stderr, "ostrevanne-pacing: cannot start %s\n", argv[0]);
    return false;
  }

  std::string output;
  char buffer[4096];
  ssize_t n = 0;
  // The pipe is emptied before waitpid: a child that filled it would block in its write and never
  // exit.
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  collectErrors();
  // A run ended by a signal fails as one with a non-zero status does, and its figures are not
  // read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "ostrevanne-pacing: %s failed:\n%s", argv[0], errors.c_str());
    return false;
  }

  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    // A last line without a newline is still read, up to the end of the output.
    if (end == std::string::npos) {
      end = output.size();
    }
    const std::string line = output.substr(start, end - start);
    const std::size_t space = line.find(' ');
    // The name ends at the first space, so a value may hold spaces itself; a line without a space
    // is passed over.
    if (space != std::string::npos) {
      const std::string name = line.substr(0, space);
      const std::string value = line.substr(space + 1);
      char* rest = nullptr;
      const double number = std::strtod(value.c_str(), &rest);
      // A number must use up the whole value: for "512x480" strtod stops at the x, so the size is
      // kept as a word.
      if (rest != value.c_str() && *rest == '\0') {
        figures.numbers[name] = number;
      } else {
        figures.words[name] = value;
      }
    }
    start = end + 1;
  }
  return true;
}

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values: 1, 2, 3 and 4 give 3. No values give 0.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void row(const char* name, double empty, double game, const char* unit, const char* target,
         bool met, bool ratio) {
  char ratioText[16] = "";
  // The ratio is left blank when the empty loop's figure is 0, which avoids dividing by it: 0.3
  // against 0.2 shows as 1.50x.
  if (ratio && empty > 0.0) {
    std::snprintf(ratioText, sizeof ratioText, "%.2fx", game / empty);
  }
  std::printf("  %-30s %10.4f %10.4f %-3s %7s   %-24s %s\n", name, empty, game, unit, ratioText,
              target, met ? "ok" : "MISSED");
}

// The game in its 512x480 window beside the game full screen (through X on a software
// renderer, and on OpenGL as before), the --scale 3 and 4 windows, and the empty loop, one
// after the other in each round: what a larger picture costs the game and the X server
// over the window's.
int compareFullScreen(const std::string& game, const std::string& empty, int passes,
                      int titlePasses, int rounds) {
  // One column of the table: how to start the program, each figure's values over the rounds, and
  // the last run for its words.
  struct Setup {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    std::map<std::string, std::vector<double>> runs;
    Figures last;
  };
  // The order matters: the empty loop must stay first and the window second, because the code
  // below picks them out by index and by address.
  std::vector<Setup> setups = {
      {"empty loop", {}, {}, {}, {}},
      {"window", {}, {}, {}, {}},
      {"full", {"--fullscreen"}, {}, {}, {}},
      {"full, GL", {"--fullscreen"}, {"OSTREVANNE_PRESENT=gl"}, {}, {}},
      {"scale 3", {"--scale", "3"}, {}, {}, {}},
      {"scale 4", {"--scale", "4"}, {}, {}, {}},
  };
  // Each round runs every setup once, so that a slow change in the machine's load falls on all of
  // them rather than on one.
  for (int round = 0; round < rounds; ++round) {
    for (Setup& setup : setups) {
      std::vector<std::string> command = {game, "--passes", std::to_string(passes),
                                          "--title-passes", std::to_string(titlePasses)};
      // The empty loop is another program with no title phase, so its command replaces the game's.
      if (&setup == &setups[0]) {
        command = {empty, "--passes", std::to_string(passes)};
      }
      command.insert(command.end(), setup.options.begin(), setup.options.end());
      // Cleared first, because runMeasured only adds to a Figures: a value left from the round
      // before would otherwise be counted again.
      setup.last = Figures();
      if (!runMeasured(command, setup.last, setup.environment)) {
        return 1;
      }
      for (const auto& [name, value] : setup.last.numbers) {
        setup.runs[name].push_back(value);
      }
    }
  }
  // The median over the rounds, or 0 for a figure that no run printed.
  const auto figure = [&](const Setup& setup, const std::string& name) {
    const auto found = setup.runs.find(name);
    return found == setup.runs.end() ? 0.0 : median(found->second);
  };
  const Setup& window = setups[1];
  const Setup& emptyLoop = setups[0];

  // at() throws if the window run printed no such word, so the game must report its renderer and
  // its keys.
  std::printf("%d passes of each, one after the other%s; %s; keys %s\n", passes,
              rounds > 1 ? (", median of " + std::to_string(rounds) + " rounds").c_str() : "",
              window.last.words.at("renderer").c_str(), window.last.words.at("keys").c_str());
  std::printf("  %-34s", "");
  for (const Setup& setup : setups) {
    std::printf(" %11s", setup.name);
  }
  std::printf("\n  %-34s", "");
  for (const Setup& setup : setups) {
    const std::string size = &setup == &emptyLoop ? "512x480" : setup.last.words.at("window");
    std::printf(" %11s", size.c_str());
  }
  std::printf("\n  %-34s", "shown by");
  for (const Setup& setup : setups) {
    const auto way = setup.last.words.find("present");
    std::printf(" %11s", way == setup.last.words.end() ? "gl" : way->second.c_str());
  }
  std::printf("\n");
  // row: one figure of every setup, then whether each game setup met the target.
  const auto line = [&](const char* title, const std::function<double(const Setup&)>& value,
                        const char* target, const std::function<bool(const Setup&)>& met) {
    std::printf("  %-34s", title);
    for (const Setup& setup : setups) {
      std::printf(" %11.3f", value(setup));
    }
    std::string misses;
    for (const Setup& setup : setups) {
      // The empty loop and the window are what the others are measured against, so they are not
      // judged themselves.
      if (&setup != &emptyLoop && &setup != &window && !met(setup)) {
        misses += misses.empty() ? "" : ", ";
        misses += setup.name;
      }
    }
    // An empty target prints no verdict. Its condition must still hold for every setup, since the
    // names in misses are printed either way; that is what always is for.
    std::printf("   %s%s%s\n", target, *target ? (misses.empty() ? ": ok" : ": MISSED by ") : "",
                misses.c_str());
  };
  const auto always = [](const Setup&) { return true; };
  line(
      "passes/s, mean", [&](const Setup& s) { return figure(s, "all.rate"); }, "60.0 +/- 0.1",
      [&](const Setup& s) { return std::abs(figure(s, "all.rate") - 60.0) <= 0.1; });
  // The limit moves with the machine: if the empty loop's p99 is 17.0 ms, a setup passes up to
  // 17.5 ms.
  const double emptyP99 = figure(emptyLoop, "all.p99_ms");
  line(
      "pass interval, p99, ms", [&](const Setup& s) { return figure(s, "all.p99_ms"); },
      "<= the empty loop's + 0.5 ms",
      [&](const Setup& s) { return figure(s, "all.p99_ms") <= emptyP99 + 0.5; });
  line(
      "pass interval, worst, ms", [&](const Setup& s) { return figure(s, "all.worst_ms"); }, "",
      always);
  line(
      "late passes (over 25 ms)", [&](const Setup& s) { return figure(s, "all.late"); }, "none",
      [&](const Setup& s) { return figure(s, "all.late") == 0.0; });
  for (const char* phase : {"title", "stage"}) {
    const std::string label = std::string(phase) == "title" ? "title phase" : "stage one";
    // The empty loop has one phase: its steady one.
    const auto name = [&](const Setup& s, const char* what) {
      return std::string(&s == &emptyLoop ? "steady" : phase) + what;
    };
    // The server's share is added because a setup that hands the drawing to the X server would
    // otherwise look cheaper than it is.
    const auto both = [&](const Setup& s) {
      return figure(s, name(s, ".cpu_ms")) + figure(s, name(s, ".server_cpu_ms"));
    };
    // The joined title is a temporary, alive until this statement ends; line() prints it before
    // returning and keeps no pointer to it.
    line(("CPU per pass, " + label + ", game, ms").c_str(),
         [&](const Setup& s) { return figure(s, name(s, ".cpu_ms")); }, "", always);
    line(
        "  the X server, ms", [&](const Setup& s) { return figure(s, name(s, ".server_cpu_ms")); },
        "", always);
    line("  game + server, ms", both, "", always);
    // The window's own column shows 1.00 by definition, and anything above the window's sum
    // misses.
    line(
        "  game + server, x the window", [&](const Setup& s) { return both(s) / both(window); },
        "<= 1.0x the window", [&](const Setup& s) { return both(s) <= both(window); });
  }
  std::printf(
      "  CPU is every thread of the process, from pass %d of each level on, and beside it the"
      " X server's\n  (Xvfb's user and system time, in 10 ms ticks).\n",
      PacingRun::kSettlePasses + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 1800;
  int titlePasses = 900;
  int startupRuns = 5;
  int rounds = 1;
  // The last condition leaves stage one enough passes to settle and be measured after the title:
  // with the defaults, 900 + 32 is 932, well within 1800.
  if (!readIntOption(argc, argv, "passes", passes) ||
      !readIntOption(argc, argv, "title-passes", titlePasses) ||
      !readIntOption(argc, argv, "startup-runs", startupRuns) ||
      !readIntOption(argc, argv, "rounds", rounds) ||
      titlePasses + PacingRun::kSettlePasses + 2 > passes) {
    std::fprintf(
        stderr,
        "usage: ostrevanne-pacing [--passes N] [--title-passes M] [--startup-runs K]"
        " [--rounds R] [--compare-fullscreen]\n  (M + 32 <= N; each figure is the median of R"
        " rounds; --compare-fullscreen: the game in its window beside the game full"
        " screen)\n");
    return 2;
  }
  const std::string game = OSTREVANNE_PACING_GAME;
  const std::string empty = OSTREVANNE_PACING_EMPTY;
  // Looked for only once the numbers are known to be good. This mode takes no start-up runs, so
  // --startup-runs has no effect on it.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--compare-fullscreen") {
      return compareFullScreen(game, empty, passes, titlePasses, rounds);
    }
  }

  // Start-up alone: short runs, alternating, so that a warm file cache favours neither.
  std::map<std::string, std::vector<double>> emptyRuns;
  std::map<std::string, std::vector<double>> gameRuns;
  for (int i = 0; i < startupRuns; ++i) {
    Figures emptyRun;
    Figures gameRun;
    if (!runMeasured({empty, "--passes", "2"}, emptyRun) ||
        !runMeasured({game, "--passes", "2", "--title-passes", "1"}, gameRun)) {
      return 1;
    }
    emptyRuns["startup_s"].push_back(emptyRun.numbers["startup_s"]);
    gameRuns["startup_s"].push_back(gameRun.numbers["startup_s"]);
  }

  // The paced runs, the empty loop and the game one after the other in each round.
  Figures emptyRun;
  Figures gameRun;
  // The Figures outlive the loop because the words printed below come from the last round.
  for (int round = 0; round < rounds; ++round) {
    if (!runMeasured({empty, "--passes", std::to_string(passes)}, emptyRun) ||
        !runMeasured({game, "--passes", std::to_string(passes), "--title-passes",
                      std::to_string(titlePasses)},
                     gameRun)) {
      return 1;
    }
    for (const auto& [name, value] : emptyRun.numbers) {
      // Start-up is left to the short runs above; adding the paced runs' values would mix them
      // into that median.
      if (name != "startup_s") {
        emptyRuns[name].push_back(value);
      }
    }
    for (const auto& [name, value] : gameRun.numbers) {
      if (name != "startup_s") {
        gameRuns[name].push_back(value);
      }
    }
  }
  const auto emptyFigure = [&](const char* name) { return median(emptyRuns[name]); };
  const auto gameFigure = [&](const char* name) { return median(gameRuns[name]); };

  std::printf("%d passes (%.0f s) of each loop, one after the other%s; %s; keys %s\n", passes,
              passes / 60.0,
              rounds > 1 ? (", median of " + std::to_string(rounds) + " rounds").c_str() : "",
              emptyRun.words["renderer"].c_str(), gameRun.words["keys"].c_str());
  // If stage one was not reached, the header says so, since the stage row would then describe the
  // title.
  std::printf(
      "the game: %d passes of the title phase, then stage one played%s\n", titlePasses,
      gameFigure("stage_one_reached") == 1.0 ? "" : " (NOT REACHED: its figures are the title's)");
  std::printf("  %-30s %10s %10s %-3s %7s   %-24s\n", "", "empty loop", "game", "", "ratio",
              "target");
  row("passes/s, mean", emptyFigure("all.rate"), gameFigure("all.rate"), "", "60.0 +/- 0.1",
      gameFigure("all.rate") >= 59.9 && gameFigure("all.rate") <= 60.1, false);
  // The spread is shown without a target, so its condition is simply true.
  row("pass interval, sd", emptyFigure("all.sd_ms"), gameFigure("all.sd_ms"), "ms", "", true,
      false);
  row("pass interval, p99", emptyFigure("all.p99_ms"), gameFigure("all.p99_ms"), "ms", "<= 17.5 ms",
      gameFigure("all.p99_ms") <= 17.5, false);
  row("pass interval, worst", emptyFigure("all.worst_ms"), gameFigure("all.worst_ms"), "ms",
      "<= 25 ms", gameFigure("all.worst_ms") <= 25.0, false);
  // The empty loop has a single steady phase, which serves as the yardstick for both of the
  // game's: at 0.40 ms the limit is 0.60 ms.
  const double floor = emptyFigure("steady.cpu_ms");
  row("CPU per pass, title phase", floor, gameFigure("title.cpu_ms"), "ms", "<= 1.5x empty",
      gameFigure("title.cpu_ms") <= 1.5 * floor, true);
  row("CPU per pass, stage one", floor, gameFigure("stage.cpu_ms"), "ms", "<= 1.5x empty",
      gameFigure("stage.cpu_ms") <= 1.5 * floor, true);
  char startupName[64];
  std::snprintf(startupName, sizeof startupName, "start-up, median of %d", startupRuns);
  // Both limits must hold. With the empty loop at 0.10 s the ratio decides, at 0.15 s; with it at
  // 0.20 s the ratio would allow 0.30 s, so the fixed 0.25 s decides.
  row(startupName, emptyFigure("startup_s"), gameFigure("startup_s"), "s",
      "<= 1.5x empty, < 0.25 s",
      gameFigure("startup_s") <= 1.5 * emptyFigure("startup_s") && gameFigure("startup_s") < 0.25,
      true);
  // The programs report KiB; dividing by 1024 gives the MiB shown, and the ratio is unchanged by
  // it.
  const double emptyMemory = emptyFigure("peak_rss_kib") / 1024.0;
  const double gameMemory = gameFigure("peak_rss_kib") / 1024.0;
  row("peak resident memory", emptyMemory, gameMemory, "MiB", "<= 1.2x empty",
      gameMemory <= 1.2 * emptyMemory, true);
  std::printf(
      "  CPU is every thread of the process, from pass %d of each level on (the X"
      " server's is not counted);\n  an interval runs from the end of one pass (its display"
      " and the pacer's wait) to the end of the next.\n",
      PacingRun::kSettlePasses + 1);
  // These are words, which have no median, so the last round's stand for the run.
  std::printf("  CPU by thread over the last whole run: empty loop %s; game %s\n",
              emptyRun.words["thread_cpu"].c_str(), gameRun.words["thread_cpu"].c_str());
  return 0;
}
