#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The room's grid and every conversion between world pixels and cells. Cells are int32
// stored by column, kRows per column (row 0 at the top), each column reached through its
// pointer; a cell covers kCellSize x kCellSize world pixels. 0 is empty; every other value
// is drawn with the one tile image; exactly 1 is solid.
//
// The actors' probes can reach past the grid (an actor placed off the map, or a map without
// a solid border): a cell outside the room reads as open and nothing outside it is touched.
namespace TileMap {

constexpr int kColumns = 16;
constexpr int kRows = 15;
constexpr int kCellSize = 16;
constexpr std::int32_t kSolid = 1;

using Columns = std::vector<std::int32_t*>;

// World coordinate to cell index units: the division by 16 is a multiplication by 0.0625 in
// double precision, so every float maps to its cell exactly.
inline double tileUnits(float coordinate) {
  return static_cast<double>(coordinate) * 0.0625;
}

inline bool solid(const Columns& columns, int c, int r) {
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows) {
    return false;
  }
  if (static_cast<std::size_t>(c) >= columns.size()) {
    return false;
  }
  return columns[c][r] == kSolid;
}

}  // namespace TileMap
