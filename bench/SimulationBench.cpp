#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/StageOneKeys.h"
#include "process/DisplayConnection.h"
#include "session/ScriptedGame.h"
#include "tools/replay/Replay.h"

// The game's per-tick costs without the drawing itself: every benchmark here runs into the
// replay's offscreen window with its drawing off, which drops each clear and draw at the
// GL end while all the code that decides what is drawn where still runs. CPU times are the
// whole process's (MeasureProcessCPUTime), so that work handed to Mesa's threads counts.

namespace {

using KeySet = KeyState;

KeySet keySet(std::initializer_list<sf::Keyboard::Key> keys) {
  KeySet set;
  for (sf::Keyboard::Key key : keys) {
    set.set(key);
  }
  return set;
}

// One entry per tick of the cycle that the benchmarks play.
std::vector<KeySet> stageOneKeys() {
  int cycle = 0;
  for (const KeyRun& run : stageOneKeyRuns()) {
    cycle += run.ticks;
  }
  std::vector<KeySet> ticks;
  for (int t = 0; t < cycle; ++t) {
    KeySet set;
    for (sf::Keyboard::Key key : stageOneKeysAt(t)) {
      set.set(key);
    }
    ticks.push_back(set);
  }
  return ticks;
}

// The game as the replay runs it, its drawing dropped.
struct Game : ScriptedGame {
  Game() { window.setDrawing(false); }
  void enterStageOne() {
    pass(keySet({sf::Keyboard::Return}));
    pass(KeySet());
  }
};

// None, with the benchmark skipped, without an X display or an offscreen target.
std::unique_ptr<Game> startGame(benchmark::State& state) {
  static const DisplayConnection display;
  std::unique_ptr<Game> game;
  if (display.problem().empty()) {
    game = std::make_unique<Game>();
  }
  if (!game || !game->ready()) {
    state.SkipWithError("no X display or no offscreen target (run under scripts/with-xvfb)");
    return nullptr;
  }
  return game;
}

// Stage one played by the benchmark's key cycle, with the enemy put back as it started
// whenever the hero removes it, so that every tick measured has both actors.
struct StageOnePlay {
  explicit StageOnePlay(Level1& stage)
      : stage(stage), enemyAtStart(stage.enemy), keys(stageOneKeys()) {}

  const KeySet& nextKeys() { return keys[tick++ % keys.size()]; }
  void putEnemyBack() {
    if (stage.enemy.health == 0) {
      stage.enemy = enemyAtStart;
      ++revived;
    }
  }

  Level1& stage;
  const Enemy enemyAtStart;
  const std::vector<KeySet> keys;
  std::size_t tick = 0;
  std::int64_t revived = 0;
};

// One tick of stage one's simulation: the sword hit test and both actors' steps, as
// Level1::update runs them. Every tick measured has both actors and the hit test.
void StageOneTick(benchmark::State& state) {
  const std::unique_ptr<Game> game = startGame(state);
  if (!game) {
    return;
  }
  game->enterStageOne();
  StageOnePlay play(game->shell->stageOne);
  for (auto _ : state) {
    benchmark::DoNotOptimize(play.stage.update(game->window, play.nextKeys()));
    play.putEnemyBack();
  }
  state.counters["enemy_put_back"] = static_cast<double>(play.revived);
}
BENCHMARK(StageOneTick)->MeasureProcessCPUTime();

// One tick of the title phase after the splash: the starfield, the rising title, the cliff.
void TitleTick(benchmark::State& state) {
  const std::unique_ptr<Game> game = startGame(state);
  if (!game) {
    return;
  }
  for (int i = 0; i < Level0::kSplashTicks + 2; ++i) {
    game->pass(KeySet());
  }
  Level0& title = game->shell->titleScreen;
  for (auto _ : state) {
    benchmark::DoNotOptimize(title.update(game->window, KeySet()));
  }
}
BENCHMARK(TitleTick)->MeasureProcessCPUTime();

// A whole pass of the shell in stage one (events, clear, tile map, the level's tick, view,
// display) with the drawing dropped: what the replay pays per pass before its trace.
void StageOneShellPass(benchmark::State& state) {
  const std::unique_ptr<Game> game = startGame(state);
  if (!game) {
    return;
  }
  game->enterStageOne();
  StageOnePlay play(game->shell->stageOne);
  for (auto _ : state) {
    game->pass(play.nextKeys());
    play.putEnemyBack();
  }
}
BENCHMARK(StageOneShellPass)->MeasureProcessCPUTime();

// The replay tool without --shot, start-up and trace included, writing to /dev/null.
// Items per second are passes per second of wall time.
void ReplayRun(benchmark::State& state, const char* scriptText) {
  Replay replay;
  if (!replay.script.parse(scriptText)) {
    state.SkipWithError(replay.script.error.c_str());
    return;
  }
  std::int64_t passes = 0;
  for (const ScriptLine& line : replay.script.lines) {
    passes += line.count;
  }
  for (auto _ : state) {
    // Each run closes its trace, as the tool does.
    OutputFile out;
    if (!out.open("/dev/null")) {
      state.SkipWithError("cannot open /dev/null");
      break;
    }
    if (replay.run(&out) != ExitStatus::kOk) {
      state.SkipWithError(replay.error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * passes);
  state.counters["passes"] = static_cast<double>(passes);
}
// The long stage-one script of the trace checks, repeated to 20,001 passes, and the title
// phase alone for 20,000.
BENCHMARK_CAPTURE(ReplayRun, stage_one,
                  "1 Return\n3000 Right\n200 S\n500 Left A\n2000\n"
                  "3000 Right\n200 S\n500 Left A\n2000\n3000 Right\n200 S\n500 Left A\n2000\n"
                  "3000 Right\n200 S\n500 Left A\n300\n")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ReplayRun, title_phase, "20000\n")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
