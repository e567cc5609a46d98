#pragma once

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "shell/Level.h"

// Stage one: one walled room with a staircase, a floating block and two pillars, the hero
// and one hopping enemy. One sword hit removes the enemy for good.
class Level1 : public Level {
 public:
  static constexpr int kColumns = 16;

  // The room as it is seen, row by row from the top; load stores it column by column.
  static constexpr std::int32_t kMap[Level::kRows][kColumns] = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1},
      {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1},
      {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
  };

  // The hero's animation rows, by action: firstColumn, frameCount, frameDelay.
  static constexpr AnimEntry kHeroAnimations[7] = {
      {5, 1, 0},   // standing
      {0, 3, 0},   // walking
      {9, 1, 0},   // crouching
      {6, 2, 8},   // standing thrust
      {10, 1, 8},  // crouching thrust
      {2, 1, 0},   // airborne, falling
      {9, 1, 0},   // airborne, rising or at the top
  };

  Level1();

  void load(sf::Texture& heroTexture, sf::Texture& enemyTexture) override;
  std::int32_t update(sf::RenderTarget& window) override;
  void unload() override;

  // Takes the enemy's hit point when last tick's thrust frame met its body box.
  void swordHitTest(const Player& snapshot);

  Enemy enemy;
  Player player;
  std::int32_t tiles[kColumns][Level::kRows];
};
