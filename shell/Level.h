#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <vector>

#include "shell/KeyState.h"
#include "shell/TileMap.h"

// A screen of the game. The shell reaches the current level only through these three
// operations and the tile-map fields below (laid out as shell/TileMap.h describes).
//
// No virtual destructor on purpose: levels are held by value by the shell and are never
// destroyed through a Level pointer.
class Level {
 public:
  // Sets hasTileMap, and for a level with a map also columnCount and columns.
  virtual void load(sf::Texture& heroTexture, sf::Texture& enemyTexture) = 0;
  // Runs and draws one tick with the pass's keys; -1 to stay, or the index of the level to
  // switch to.
  virtual std::int32_t update(sf::RenderTarget& window, const KeyState& keys) = 0;
  virtual void unload() = 0;

  bool hasTileMap;
  std::int32_t columnCount;
  TileMap::Columns columns;

 protected:
  Level() = default;
  ~Level() = default;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
};
