#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <vector>

// A screen of the game. The shell reaches the current level only through these three
// operations and the tile-map fields below.
//
// The tile map: cells are int32 stored by column, 15 rows per column (row 0 at the top),
// each column reached through its pointer in `columns`; a cell covers 16x16 world pixels.
// 0 is empty; every other value is drawn with the one tile image; exactly 1 is solid.
//
// No virtual destructor on purpose: levels are held by value by the shell and are never
// destroyed through a Level pointer.
class Level {
 public:
  static constexpr int kRows = 15;
  static constexpr int kCellSize = 16;

  // Sets hasTileMap, and for a level with a map also columnCount and columns.
  virtual void load(sf::Texture& heroTexture, sf::Texture& enemyTexture) = 0;
  // Runs and draws one tick; -1 to stay, or the index of the level to switch to.
  virtual std::int32_t update(sf::RenderTarget& window) = 0;
  virtual void unload() = 0;

  bool hasTileMap;
  std::int32_t columnCount;
  std::vector<std::int32_t*> columns;

 protected:
  Level() = default;
  ~Level() = default;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
};
