#pragma once

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "shell/Level.h"

// Stage one: one walled room with a staircase, a floating block and two pillars, the hero
// and one hopping enemy. One sword hit removes the enemy for good.
class Level1 : public Level {
 public:
  static constexpr int kColumns = TileMap::kColumns;
  static constexpr int kRows = TileMap::kRows;

  // The room as it is seen, row by row from the top; load stores it column by column.
  static constexpr std::int32_t kMap[kRows][kColumns] = {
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

  Level1();

  void load(sf::Texture& heroTexture, sf::Texture& enemyTexture) override;
  std::int32_t update(sf::RenderTarget& window, const KeyState& keys) override;
  void unload() override;

  // Takes the enemy's hit point when last tick's thrust frame met its body box.
  void swordHitTest(const Player& snapshot);

  Enemy enemy;
  Player player;
  std::int32_t tiles[kColumns][kRows];
};
