// The foreground of the title screen: a crag across the foot of the view with
// a keep on its right shoulder, lit by the moon from the upper left. It is
// drawn over the title picture, which starts at y 146 and rises from behind
// it, so everything from row 146 down is solid across the title's columns.
#include <algorithm>
#include <cstdint>

#include "tools/art/Art.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

struct Point {
  int x;
  int y;
};

// The crag's skyline from left to right, joined by straight runs. No point
// lies below row 143, which keeps row 146 and everything under it solid.
constexpr Point skyline[] = {
    {0, 126},   {5, 117},   {10, 109},  {15, 102},  {20, 97},   {24, 95},   {28, 97},   {34, 104},
    {42, 114},  {52, 124},  {64, 132},  {78, 138},  {92, 139},  {106, 143}, {122, 141}, {138, 138},
    {152, 134}, {164, 128}, {174, 124}, {230, 124}, {238, 117}, {246, 120}, {255, 113},
};

// Shelves in the rock face below the skyline, each stepping down one row
// every eight columns to the right, so the face is not one flat dark.
struct Ledge {
  int left;
  int right;
  int y;
};
constexpr Ledge ledges[] = {
    {8, 34, 150}, {100, 128, 166}, {34, 60, 190}, {184, 214, 160}, {140, 170, 206}, {214, 244, 212},
};

// The keep: a square tower with merlons, standing on the crag.
constexpr int keepLeft = 182;
constexpr int keepRight = 228;  // inclusive
constexpr int keepTop = 86;
constexpr int merlonHeight = 6;
constexpr int merlonWidth = 5;
constexpr int merlonStep = 9;

// Lit windows, each drawn from the small grid below at its top-left corner.
constexpr Point windows[] = {{194, 97}, {214, 97}, {204, 111}};
constexpr std::string_view window = R"(
  .o.
  oTo
  oTo
  ooo
)";

int skylineAt(int x) {
  for (std::size_t i = 0; i + 1 < std::size(skyline); ++i) {
    const Point a = skyline[i];
    const Point b = skyline[i + 1];
    if (x >= a.x && x <= b.x) {
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return skyline[std::size(skyline) - 1].y;
}

bool inKeep(int x, int y) {
  if (x < keepLeft || x > keepRight || y >= skylineAt(x) + 4) {
    return false;
  }
  if (y >= keepTop) {
    return true;
  }
  return y >= keepTop - merlonHeight && (x - keepLeft) % merlonStep < merlonWidth;
}

bool inCrag(int x, int y) {
  return y >= skylineAt(x);
}

// Beyond the picture's sides the rock goes on, so its edges are not lit.
bool solid(int x, int y) {
  x = std::clamp(x, 0, skyWidth - 1);
  if (y < 0) {
    return false;
  }
  return y >= skyHeight || inKeep(x, y) || inCrag(x, y);
}

std::uint32_t mix(std::uint32_t value) {
  value ^= value >> 15;
  value *= 0x2c1b3c6du;
  value ^= value >> 12;
  value *= 0x297a2d39u;
  value ^= value >> 15;
  return value;
}

constexpr std::uint32_t noiseKey = 0x00c11ffu;

// Moonlight from the upper left: the first pixels in from a left-facing edge
// are lit, top edges catch a little, and the rock darkens with depth.
sf::Color cragColour(int x, int y) {
  if (!solid(x - 1, y)) {
    return colour::stoneLight;
  }
  if (!solid(x - 2, y) || !solid(x - 1, y - 1)) {
    return colour::stoneMid;
  }
  if (!solid(x, y - 1) || !solid(x, y - 2)) {
    return colour::stoneDark;
  }
  const int depth = y - skylineAt(x);
  const std::uint32_t noise = mix(static_cast<std::uint32_t>(x * 977 + y * 131) ^ noiseKey);
  // Sparse flecks of stone near the lit top.
  if (depth < 20 && noise % 61 == 0) {
    return colour::stoneDark;
  }
  for (const Ledge& ledge : ledges) {
    const int row = ledge.y + (x - ledge.left) / 8;
    if (x >= ledge.left && x <= ledge.right && y >= row && y < row + 3) {
      if (y == row) {
        return x - ledge.left < 3 ? colour::stoneMid : colour::stoneDark;
      }
      return colour::stoneDeep;
    }
  }
  // Down from the top the rock fades into the dark through a checker band.
  if (depth < 12) {
    return colour::stoneDeep;
  }
  if (depth < 16) {
    return (x + y) % 2 == 0 ? colour::stoneDeep : colour::outline;
  }
  return colour::outline;
}

sf::Color keepColour(int x, int y) {
  if (!solid(x - 1, y)) {
    return colour::stoneLight;
  }
  if (x - keepLeft < 3 || !solid(x, y - 1)) {
    return colour::stoneMid;
  }
  // Courses of masonry: a mortar line every sixth row and joints every ten
  // columns, shifted by half a block on alternate courses.
  const int course = (y - keepTop + merlonHeight) / 6;
  const bool bed = (y - keepTop + merlonHeight) % 6 == 5;
  const bool joint = (x - keepLeft + (course % 2) * 5) % 10 == 9;
  if (bed || joint) {
    return colour::outline;
  }
  return x - keepLeft < 8 ? colour::stoneDark : colour::stoneDeep;
}

}  // namespace

sf::Image renderCliff() {
  sf::Image cliff = filledImage(skyWidth, skyHeight, colour::none);
  for (int y = 0; y < skyHeight; ++y) {
    for (int x = 0; x < skyWidth; ++x) {
      if (inKeep(x, y)) {
        cliff.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), keepColour(x, y));
      } else if (inCrag(x, y)) {
        cliff.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), cragColour(x, y));
      }
    }
  }
  for (const Point& corner : windows) {
    paintGrid(cliff, corner.x, corner.y, window);
  }
  return cliff;
}

}  // namespace art
