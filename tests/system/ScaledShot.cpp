// ostrevanne-scaled-shot SHOT.xwd WINX WINY WINW WINH K LEFT TOP OUT.xwd [REFERENCE.png]
//
// Reads a screenshot of the whole X screen (as `xwd -root` writes it) and judges the game's
// window of WINW x WINH at WINX,WINY in it, which should show the 256x240 world at the
// whole scale K with its top-left corner at LEFT,TOP inside the window:
//   - every window pixel outside the picture is pure black (the bars);
//   - every K x K block of the picture is one colour (each world pixel a square);
//   - the picture, taken one pixel a block, is written to OUT.xwd as what a 512x480 window
//     shows at 2:1 (a screen of exactly that window at 0,0), for ostrevanne-shot-check and
//     for byte-for-byte comparisons between window sizes;
//   - with REFERENCE (a 512x480 picture, e.g. a frame saved by the replay tool), the
//     number of its pixels that differ from OUT.
// Exit status 0 when all of it holds (with the figures on standard output), 1 when not,
// 2 for bad input.
#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "XwdDump.h"

namespace {

constexpr int kWorldWidth = 256;
constexpr int kWorldHeight = 240;

using Rgb = xwd::Rgb;

[[noreturn]] void badInput(const std::string& what) {
  std::cerr << "ostrevanne-scaled-shot: " << what << "\n";
  std::exit(2);
}

int number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000) {
    badInput(std::string("not a number: ") + text);
  }
  return static_cast<int>(value);
}

xwd::Area readArea(const std::string& path, int left, int top, int width, int height) {
  xwd::Area area;
  std::string error;
  if (!xwd::readArea(path, left, top, width, height, area, error)) {
    badInput(error);
  }
  return area;
}

// The world (256x240) as a 512x480 screen at 2:1, in the dump format readArea reads.
void writeDoubled(const std::string& path, const std::vector<Rgb>& world) {
  constexpr std::uint32_t kOutWidth = 2 * kWorldWidth, kOutHeight = 2 * kWorldHeight;
  const std::string name = "ostrevanne";
  const std::uint32_t header[25] = {static_cast<std::uint32_t>(100 + name.size() + 1),
                                    7,
                                    2,
                                    24,
                                    kOutWidth,
                                    kOutHeight,
                                    0,
                                    0,
                                    32,
                                    0,
                                    32,
                                    32,
                                    kOutWidth * 4,
                                    4,
                                    0xff0000,
                                    0xff00,
                                    0xff,
                                    8,
                                    0,
                                    0,
                                    kOutWidth,
                                    kOutHeight,
                                    0,
                                    0,
                                    0};
  std::string out;
  for (std::uint32_t value : header) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      out += static_cast<char>((value >> shift) & 0xff);
    }
  }
  out += name;
  out += '\0';
  for (std::uint32_t y = 0; y < kOutHeight; ++y) {
    for (std::uint32_t x = 0; x < kOutWidth; ++x) {
      const Rgb& c = world[(y / 2) * kWorldWidth + x / 2];
      out += static_cast<char>(c.b);
      out += static_cast<char>(c.g);
      out += static_cast<char>(c.r);
      out += '\0';
    }
  }
  std::ofstream file(path, std::ios::binary);
  file << out;
  if (!file) {
    badInput("cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 10 && argc != 11) {
    badInput(
        "usage: ostrevanne-scaled-shot SHOT.xwd WINX WINY WINW WINH K LEFT TOP OUT.xwd "
        "[REFERENCE.png]");
  }
  const int winX = number(argv[2]), winY = number(argv[3]), winW = number(argv[4]),
            winH = number(argv[5]), k = number(argv[6]), left = number(argv[7]),
            top = number(argv[8]);
  if (k < 1 || left + k * kWorldWidth > winW || top + k * kWorldHeight > winH) {
    badInput("the picture does not fit in the window");
  }
  const xwd::Area window = readArea(argv[1], winX, winY, winW, winH);

  // The bars: everything of the window outside the picture.
  long bars = 0, barsLit = 0;
  for (int y = 0; y < winH; ++y) {
    for (int x = 0; x < winW; ++x) {
      const bool inside =
          x >= left && x < left + k * kWorldWidth && y >= top && y < top + k * kWorldHeight;
      if (!inside) {
        ++bars;
        barsLit += window.at(x, y) != Rgb{};
      }
    }
  }

  // The picture: one colour a block, and the blocks as the world's pixels.
  std::vector<Rgb> world(std::size_t(kWorldWidth) * kWorldHeight);
  long mixedBlocks = 0;
  int firstMixedX = -1, firstMixedY = -1;
  for (int wy = 0; wy < kWorldHeight; ++wy) {
    for (int wx = 0; wx < kWorldWidth; ++wx) {
      const Rgb& corner = window.at(left + wx * k, top + wy * k);
      bool uniform = true;
      for (int y = 0; y < k && uniform; ++y) {
        for (int x = 0; x < k && uniform; ++x) {
          uniform = window.at(left + wx * k + x, top + wy * k + y) == corner;
        }
      }
      if (!uniform) {
        if (mixedBlocks == 0) {
          firstMixedX = wx;
          firstMixedY = wy;
        }
        ++mixedBlocks;
      }
      world[std::size_t(wy) * kWorldWidth + wx] = corner;
    }
  }
  writeDoubled(argv[9], world);

  long differing = 0;
  if (argc == 11) {
    sf::Image reference;
    if (!reference.loadFromFile(argv[10])) {
      badInput(std::string("cannot read the picture ") + argv[10]);
    }
    if (reference.getSize() != sf::Vector2u(2 * kWorldWidth, 2 * kWorldHeight)) {
      badInput(std::string(argv[10]) + " is not 512x480");
    }
    for (unsigned y = 0; y < 2 * kWorldHeight; ++y) {
      for (unsigned x = 0; x < 2 * kWorldWidth; ++x) {
        const sf::Color c = reference.getPixel(x, y);
        differing += world[(y / 2) * kWorldWidth + x / 2] != Rgb{c.r, c.g, c.b};
      }
    }
  }

  std::printf("scaled: %ld of %ld bar pixels not black, %ld of %d blocks of %dx%d mixed", barsLit,
              bars, mixedBlocks, kWorldWidth * kWorldHeight, k, k);
  if (mixedBlocks != 0) {
    std::printf(" (the first at world pixel %d,%d)", firstMixedX, firstMixedY);
  }
  if (argc == 11) {
    std::printf(", %ld pixels unlike the reference", differing);
  }
  std::printf("\n");
  return barsLit == 0 && mixedBlocks == 0 && differing == 0 ? 0 : 1;
}
