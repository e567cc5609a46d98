#pragma once

#include <SFML/Window/Keyboard.hpp>

#include "TestSupport.h"
#include "actors/Player.h"

// What the hero's tests share: the keys by name, the sheet columns of its rows, a room
// with a wall, and the hero set down on the floor.

using Key = sf::Keyboard::Key;
inline constexpr Key A = sf::Keyboard::A;
inline constexpr Key S = sf::Keyboard::S;
inline constexpr Key Left = sf::Keyboard::Left;
inline constexpr Key Right = sf::Keyboard::Right;
inline constexpr Key Down = sf::Keyboard::Down;

// Sheet columns of the hero's rows.
inline constexpr int kStandColumn = 5;
inline constexpr int kCrouchColumn = 9;
inline constexpr int kThrustColumn = 6;
inline constexpr int kBladeColumn = 7;
inline constexpr int kCrouchThrustColumn = 10;

// The floor room with a wall in one column (-1 for none) beside a standing hero's body:
// in row 10, at the upright sword's height, and row 11, at the crouched sword's.
struct WallRoom : FloorRoom {
  explicit WallRoom(int column, bool upper = true, bool lower = true) {
    if (column >= 0) {
      cells[column][10] = upper ? 1 : 0;
      cells[column][11] = lower ? 1 : 0;
    }
  }
};

// Puts the hero on the floor at x and lets it settle on the standing row.
inline void standAt(LoadedStage& stage, float x) {
  stage.hero.x = x;
  stage.hero.y = 192.0f;
  stage.heroSteps(2);
}
// ...then crouches: the crouching row is in play from the second tick.
inline void crouchAt(LoadedStage& stage, float x) {
  standAt(stage, x);
  stage.heroSteps(2, {Down});
}

inline int shownColumn(const Player& hero) {
  return hero.sprite.getTextureRect().left / hero.width;
}
