#pragma once

// Reading a rectangle out of a screenshot of the whole X screen, as `xwd -root` writes it
// (ZPixmap, TrueColor, 16, 24 or 32 bits a pixel); shared by the screenshot judges. Every
// channel comes out on the scale 0 to 255, whatever its width in the dump.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace xwd {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

struct Area {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The WIDTH x HEIGHT pixels at LEFT,TOP of the dump at PATH; false, with `error`, when the
// file is not such a dump or the rectangle does not lie inside it.
inline bool readArea(const std::string& path, int left, int top, int width, int height, Area& area,
                     std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 100) {
    error = "cannot read " + path;
    return false;
  }
  // The header is 25 big-endian 32-bit fields, then the window name, then the colours.
  auto field = [&](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  const std::uint32_t headerSize = field(0), format = field(2), screenWidth = field(4),
                      screenHeight = field(5), byteOrder = field(7), bitsPerPixel = field(11),
                      bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                      blueMask = field(16), colourCount = field(19);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 16)) {
    error = path + " is not a 16-, 24- or 32-bit ZPixmap dump";
    return false;
  }
  const std::size_t start = headerSize + 12 * std::size_t{colourCount};
  if (left < 0 || top < 0 || left + width > static_cast<int>(screenWidth) ||
      top + height > static_cast<int>(screenHeight) ||
      data.size() < start + std::size_t{bytesPerLine} * screenHeight) {
    error = "the window does not lie inside " + path;
    return false;
  }
  // A channel of 5 or 6 bits (a 16-bit screen's) is widened to 8, to the nearest.
  auto channel = [](std::uint32_t value, std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    if (mask == 0) {
      return 0;
    }
    return static_cast<int>((((value >> shift) & mask) * 255 + mask / 2) / mask);
  };
  const int bytes = static_cast<int>(bitsPerPixel / 8);
  area = Area{width, height, std::vector<Rgb>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start +
                      std::size_t{bytesPerLine} * (top + y) + std::size_t(bytes) * (left + x);
      std::uint32_t value = 0;
      for (int k = 0; k < bytes; ++k) {
        const int place = byteOrder == 0 ? k : bytes - 1 - k;  // 0: least significant first
        value |= std::uint32_t{p[k]} << (8 * place);
      }
      area.pixels[std::size_t(y) * width + x] = {channel(value, redMask), channel(value, greenMask),
                                                 channel(value, blueMask)};
    }
  }
  return true;
}

}  // namespace xwd
