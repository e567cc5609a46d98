#pragma once

#include <string>

#include "levels/Level1.h"
#include "session/Trace.h"

// What the stage-one tests share.

// The room as drawn, rows from the top: '#' solid, '.' empty.
inline constexpr const char* kRoom[15] = {
    "################",  // 0: ceiling
    "#..............#",  // 1
    "#..............#",  // 2
    "#..............#",  // 3
    "#..............#",  // 4
    "#..............#",  // 5
    "#..............#",  // 6
    "#..............#",  // 7
    "#..............#",  // 8
    "##.....#.......#",  // 9: top step, floating block
    "###............#",  // 10
    "####.....#..#..#",  // 11: pillars begin
    "#####....#..#..#",  // 12
    "######...#..#..#",  // 13: bottom step
    "################",  // 14: floor
};

// The whole record of both actors as the replay prints it, for before/after comparisons.
inline std::string recordOf(const Level1& stage) {
  Trace trace;
  trace.player(stage.player);
  trace.enemy(stage.enemy);
  return trace.text;
}

inline std::string killScriptPath() {
  return std::string(OSTREVANNE_SOURCE_DIR) + "/tests/scripts/kill-enemy.txt";
}
