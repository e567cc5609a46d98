#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "actors/AnimEntry.h"
#include "levels/Level1.h"
#include "process/DisplayConnection.h"
#include "session/ScriptedGame.h"
#include "shell/KeyState.h"
#include "shell/Shell.h"
#include "shell/TileMap.h"
#include "window/NoDrawing.h"

// A bare Xvfb resets when its last client leaves and refuses whoever connects meanwhile;
// one connection held for the whole test program keeps a test's closing window from
// breaking the next test's.
inline void holdDisplayOpen() {
  static const DisplayConnection display;
}

// Exactly these keys, held for one pass.
inline KeyState keysOf(std::initializer_list<sf::Keyboard::Key> keys) {
  KeyState state;
  for (sf::Keyboard::Key key : keys) {
    state.set(key);
  }
  return state;
}

// The whole game, driven pass by pass with the keys given; `music.calls` holds the music
// calls of the last pass.
struct GameHarness : ScriptedGame {
  GameHarness() { holdDisplayOpen(); }

  using ScriptedGame::pass;
  void pass(std::initializer_list<sf::Keyboard::Key> keys = {}) { pass(keysOf(keys)); }

  void passes(int count, std::initializer_list<sf::Keyboard::Key> keys = {}) {
    for (int i = 0; i < count; ++i) {
      pass(keys);
    }
  }

  // Leaves the title screen; the next pass is stage one's first.
  void enterStageOne() { pass({sf::Keyboard::Return}); }

  Level1& stage() { return shell->stageOne; }
};

// The actors' steps are tested on a target that draws nothing, with no OpenGL context and
// so no display. What a step draws is ActorDrawTest's, on a real target.
inline sf::RenderTarget& testTarget() {
  static NoDrawing target;
  return target;
}

// Stage one freshly loaded (its pictures left blank), its actors stepping over `columns`:
// the stage's own room, or the room a test gives. Nothing of the stage's tick runs but the
// steps a test asks for.
struct LoadedStage {
  LoadedStage() {
    level.load(heroSheet, enemySheet);
    columns = level.columns;
  }
  explicit LoadedStage(const TileMap::Columns& room) {
    level.load(heroSheet, enemySheet);
    columns = room;
  }
  LoadedStage(const LoadedStage&) = delete;
  LoadedStage& operator=(const LoadedStage&) = delete;

  // The 48 by 32 hero, or the 16 by 16 enemy standing in for any actor.
  Actor& body(bool isHero) {
    return isHero ? static_cast<Actor&>(hero) : static_cast<Actor&>(enemy);
  }

  // Puts the actor's feet at (x, y); `grounded` stands for what last tick's feet probe found.
  Actor& place(Actor& actor, float x, float y, bool grounded = false) {
    actor.x = x;
    actor.y = y;
    actor.onGround = grounded;
    return actor;
  }

  // The hero's whole step with these keys held.
  void heroStep(const KeyState& keys) { hero.step(testTarget(), columns, keys); }
  void heroStep(std::initializer_list<sf::Keyboard::Key> keys = {}) { heroStep(keysOf(keys)); }
  void heroSteps(int count, const KeyState& keys) {
    for (int i = 0; i < count; ++i) {
      heroStep(keys);
    }
  }
  void heroSteps(int count, std::initializer_list<sf::Keyboard::Key> keys = {}) {
    heroSteps(count, keysOf(keys));
  }

  // The enemy's whole step.
  void enemyStep() { enemy.step(testTarget(), columns); }
  void enemySteps(int count) {
    for (int i = 0; i < count; ++i) {
      enemyStep();
    }
  }

  // Only the shared half of the tick, showing `row` (one still frame unless told).
  void move(Actor& actor, const AnimEntry& row = {0, 1, 0}) {
    actor.moveAndDraw(testTarget(), columns, row);
  }

  sf::Texture heroSheet;
  sf::Texture enemySheet;
  Level1 level;
  Player& hero = level.player;
  Enemy& enemy = level.enemy;
  TileMap::Columns columns;
};

// A small room for actor tests, drawn as text rows from the top: '#' is 1 (solid), a digit
// is that cell value, anything else 0. Rows and columns not given are 0.
struct TileFixture {
  TileFixture(std::initializer_list<const char*> rows) {
    int r = 0;
    for (const char* row : rows) {
      for (int c = 0; row[c] != '\0' && c < TileMap::kColumns && r < TileMap::kRows; ++c) {
        const char ch = row[c];
        cells[c][r] = ch == '#' ? 1 : (ch >= '0' && ch <= '9' ? ch - '0' : 0);
      }
      ++r;
    }
    for (auto& column : cells) {
      columns.push_back(column);
    }
  }

  std::int32_t cells[TileMap::kColumns][TileMap::kRows] = {};
  TileMap::Columns columns;
};

// Open cells but for a floor in row 12, so a standing actor's feet are at 192: each '#'
// of `floor` is a solid cell of that row, from column 0.
struct FloorRoom : TileFixture {
  explicit FloorRoom(const char* floor = "################") : TileFixture({}) {
    for (int c = 0; c < TileMap::kColumns && floor[c] != '\0'; ++c) {
      cells[c][12] = floor[c] == '#' ? 1 : 0;
    }
  }
};

inline const FloorRoom& floorRoom() {
  static const FloorRoom room;
  return room;
}

// The room's cells copied into sixteen separate blocks of exactly 15 cells, reached through
// exactly 16 column pointers: a read past either end of a column, or outside the columns,
// lands outside what was allocated, which the sanitizer build reports.
struct TightGrid {
  explicit TightGrid(const TileFixture& room) {
    columns.reserve(TileMap::kColumns);
    for (const auto& source : room.cells) {
      blocks.emplace_back(new std::int32_t[TileMap::kRows]);
      std::copy(source, source + TileMap::kRows, blocks.back().get());
      columns.push_back(blocks.back().get());
    }
  }
  std::vector<std::unique_ptr<std::int32_t[]>> blocks;
  std::vector<std::int32_t*> columns;
};
