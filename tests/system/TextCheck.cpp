// ostrevanne-text-check SHOT WINX WINY SCALE PICTURE LEFT TOP
//
// Whether the game's window shows PICTURE (a PNG such as ostrevanne-art --text writes) with
// its top-left corner at world pixel LEFT,TOP, SCALE window pixels a world pixel: every
// opaque pixel of PICTURE against the window's. SHOT is a screenshot of the whole X screen
// (`xwd -root`), the window at WINX,WINY in it, or a PNG of the world at SCALE (the
// game's F12 picture; WINX and WINY are then 0). Exit status 0 when every pixel matches,
// 1 when some do not (how many, on standard output), 2 for bad input.
#include <SFML/Graphics/Image.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

#include "XwdDump.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr << "usage: ostrevanne-text-check SHOT WINX WINY SCALE PICTURE LEFT TOP\n";
    return 2;
  }
  const std::string shot = argv[1];
  const int winX = std::atoi(argv[2]);
  const int winY = std::atoi(argv[3]);
  const int scale = std::atoi(argv[4]);
  const int left = std::atoi(argv[6]);
  const int top = std::atoi(argv[7]);
  sf::Image picture;
  if (scale < 1 || !picture.loadFromFile(argv[5])) {
    std::cerr << "ostrevanne-text-check: bad scale or picture\n";
    return 2;
  }
  const int width = static_cast<int>(picture.getSize().x) * scale;
  const int height = static_cast<int>(picture.getSize().y) * scale;
  const int areaLeft = winX + left * scale;
  const int areaTop = winY + top * scale;
  xwd::Area area;
  if (shot.size() > 4 && shot.compare(shot.size() - 4, 4, ".png") == 0) {
    sf::Image png;
    if (!png.loadFromFile(shot) || areaLeft < 0 || areaTop < 0 ||
        areaLeft + width > static_cast<int>(png.getSize().x) ||
        areaTop + height > static_cast<int>(png.getSize().y)) {
      std::cerr << "ostrevanne-text-check: " << shot << " does not hold the area\n";
      return 2;
    }
    area = xwd::Area{width, height, std::vector<xwd::Rgb>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const sf::Color c =
            png.getPixel(static_cast<unsigned>(areaLeft + x), static_cast<unsigned>(areaTop + y));
        area.pixels[std::size_t(y) * width + x] = {c.r, c.g, c.b};
      }
    }
  } else {
    std::string error;
    if (!xwd::readArea(shot, areaLeft, areaTop, width, height, area, error)) {
      std::cerr << "ostrevanne-text-check: " << error << "\n";
      return 2;
    }
  }
  int opaque = 0;
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const sf::Color want =
          picture.getPixel(static_cast<unsigned>(x / scale), static_cast<unsigned>(y / scale));
      if (want.a == 0) {
        continue;
      }
      ++opaque;
      const xwd::Rgb& seen = area.at(x, y);
      // A 16-bit screen's channels come back to the nearest of their 5 or 6 bits.
      if (std::abs(seen.r - want.r) > 8 || std::abs(seen.g - want.g) > 8 ||
          std::abs(seen.b - want.b) > 8) {
        ++differing;
      }
    }
  }
  if (differing != 0) {
    std::cout << differing << " of " << opaque << " pixels differ\n";
    return 1;
  }
  return 0;
}
