#pragma once

#include <cstdint>
#include <vector>

#include "shell/Level.h"

// Reading a level's cells. The actors' probes can reach past the grid (an actor placed off
// the map, or a map without a solid border); a cell outside the 16x15 room reads as open
// and nothing outside it is touched.
namespace TileMap {

constexpr int kColumns = 16;

inline bool solid(const std::vector<std::int32_t*>& columns, int c, int r) {
  if (c < 0 || c >= kColumns || r < 0 || r >= Level::kRows) {
    return false;
  }
  if (static_cast<std::size_t>(c) >= columns.size()) {
    return false;
  }
  return columns[c][r] == 1;
}

}  // namespace TileMap
