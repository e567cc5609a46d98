#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <vector>

// Stage one as the benchmarks play it, over and over: walking both ways, jumps with and
// without the boost, thrusts standing and crouched.
struct KeyRun {
  int ticks;
  std::vector<sf::Keyboard::Key> keys;
};

inline const std::vector<KeyRun>& stageOneKeyRuns() {
  using K = sf::Keyboard;
  static const std::vector<KeyRun> runs = {
      {60, {K::Right}}, {30, {K::Right, K::S}}, {10, {K::Right}},      {10, {K::A}},
      {20, {}},         {70, {K::Left}},        {10, {K::S}},          {30, {}},
      {20, {K::Down}},  {10, {K::Down, K::A}},  {30, {K::Left, K::S}}, {20, {K::A}},
      {40, {}},
  };
  return runs;
}

// The keys held on tick `tick` (from 0) of stage one.
inline const std::vector<sf::Keyboard::Key>& stageOneKeysAt(int tick) {
  int cycle = 0;
  for (const KeyRun& run : stageOneKeyRuns()) {
    cycle += run.ticks;
  }
  int t = tick % cycle;
  for (const KeyRun& run : stageOneKeyRuns()) {
    if (t < run.ticks) {
      return run.keys;
    }
    t -= run.ticks;
  }
  return stageOneKeyRuns().back().keys;
}
