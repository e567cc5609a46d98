#pragma once

#include <cstdint>

// One row of an actor kind's animation table: frame k of the row is drawn from sheet
// column firstColumn + k; a frameDelay of 0 stands for 4 ticks.
struct AnimEntry {
  std::int32_t firstColumn;
  std::int32_t frameCount;
  std::int32_t frameDelay;
};
