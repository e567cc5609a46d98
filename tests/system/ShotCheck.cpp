// ostrevanne-shot-check SHOT.xwd WINX WINY IMGDIR CHECK
//
// Reads a screenshot of the whole X screen (as `xwd -root` writes it), takes the game's
// 512x480 window at WINX,WINY out of it and judges what the window shows against the
// game's own pictures in IMGDIR. Exit status 0 when the check holds, 1 when it does not
// (with the figures that decided it on standard output), 2 for bad input.
//
// Checks:
//   logo   the view is img/logo.png at 2:1
//   title  the title screen: nothing left green, the cliff's opaque pixels in front,
//          and not the logo
//   stage  stage one's room: every cell that holds a tile shows img/tiles.png at 2:1 and
//          every empty cell the green background, but for the few the actors cover
//   hero   prints "LEFT TOP RIGHT BOTTOM", the window box of the pixels in colours that
//          only the hero's sheet has
//   green  prints the shares of pure green (the cleared background) and of black (nothing
//          drawn yet), in per mille
//
// Every judgement needs picture content at known places, so none can hold on a window
// that is all green, all black or all white.
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "XwdDump.h"

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 480;
constexpr int kScale = 2;
constexpr int kCell = 16 * kScale;
constexpr int kChannelTolerance = 8;

// Stage one's room as the player sees it, row by row from the top: '#' holds a tile.
const char* const kRoom[15] = {
    "################", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "##.....#.......#", "###............#", "####.....#..#..#",
    "#####....#..#..#", "######...#..#..#", "################",
};

using Rgb = xwd::Rgb;

const Rgb kGreen{0, 255, 0};

bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
         std::abs(a.b - b.b) <= kChannelTolerance;
}

[[noreturn]] void badInput(const std::string& what) {
  std::cerr << "ostrevanne-shot-check: " << what << "\n";
  std::exit(2);
}

// The game window's pixels, cut out of a root-window XWD dump.
class Window {
 public:
  Window(const std::string& path, int left, int top) {
    std::string error;
    if (!xwd::readArea(path, left, top, kWidth, kHeight, area, error)) {
      badInput(error);
    }
  }

  const Rgb& at(int x, int y) const { return area.at(x, y); }

 private:
  xwd::Area area;
};

sf::Image loadPicture(const std::string& dir, const std::string& name) {
  sf::Image image;
  if (!image.loadFromFile(dir + "/" + name)) {
    badInput("cannot read the picture " + dir + "/" + name);
  }
  return image;
}

// What a picture pixel looks like drawn over the green background.
Rgb overGreen(const sf::Color& c) {
  auto mix = [&](int top, int under) { return (top * c.a + under * (255 - c.a) + 127) / 255; };
  return {mix(c.r, kGreen.r), mix(c.g, kGreen.g), mix(c.b, kGreen.b)};
}

// How much of the window shows `picture` at 2:1 from the view's corner: `all` over every
// pixel, `marks` over the pixels whose colour is not the picture's most common one (its
// background), which a dark screen of another kind cannot match by chance.
struct Likeness {
  double all = 0, marks = 0;
};
Likeness likeness(const Window& window, const sf::Image& picture) {
  const sf::Vector2u size = picture.getSize();
  std::map<Rgb, int> counts;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned px = x / kScale, py = y / kScale;
      ++counts[px < size.x && py < size.y ? overGreen(picture.getPixel(px, py)) : kGreen];
    }
  }
  Rgb background;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      background = colour;
    }
  }
  int matching = 0, marks = 0, marksMatching = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned px = x / kScale, py = y / kScale;
      const Rgb want = px < size.x && py < size.y ? overGreen(picture.getPixel(px, py)) : kGreen;
      const bool same = near(window.at(x, y), want);
      matching += same;
      if (want.r != background.r || want.g != background.g || want.b != background.b) {
        ++marks;
        marksMatching += same;
      }
    }
  }
  return {double(matching) / (kWidth * kHeight), marks ? double(marksMatching) / marks : 0.0};
}

int perMille(const Window& window, const Rgb& colour) {
  long count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      count += near(window.at(x, y), colour);
    }
  }
  return static_cast<int>(count * 1000 / (kWidth * kHeight));
}

int checkLogo(const Window& window, const std::string& img) {
  const Likeness logo = likeness(window, loadPicture(img, "logo.png"));
  std::printf("logo: the logo at 2:1 on %.4f of the window, %.4f of its marks\n", logo.all,
              logo.marks);
  return logo.all >= 0.97 && logo.marks >= 0.9 ? 0 : 1;
}

int checkTitle(const Window& window, const std::string& img) {
  const sf::Image cliff = loadPicture(img, "cliff.png");
  const sf::Vector2u size = cliff.getSize();
  int opaque = 0, shown = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned px = x / kScale, py = y / kScale;
      if (px >= size.x || py >= size.y) {
        continue;
      }
      const sf::Color c = cliff.getPixel(px, py);
      if (c.a == 255) {
        ++opaque;
        shown += near(window.at(x, y), {c.r, c.g, c.b});
      }
    }
  }
  const int green = perMille(window, kGreen);
  const double logo = likeness(window, loadPicture(img, "logo.png")).marks;
  const double cliffShare = opaque ? double(shown) / opaque : 0.0;
  std::printf("title: cliff %.4f of its %d opaque pixels, green %d per mille, logo marks %.4f\n",
              cliffShare, opaque, green, logo);
  return opaque > 0 && cliffShare >= 0.97 && green <= 5 && logo < 0.5 ? 0 : 1;
}

int checkStage(const Window& window, const std::string& img) {
  const sf::Image tile = loadPicture(img, "tiles.png");
  const sf::Vector2u size = tile.getSize();
  int wrong = 0, covered = 0;
  std::string picture;
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 16; ++column) {
      int tileLike = 0, greenLike = 0;
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          const Rgb& seen = window.at(column * kCell + x, row * kCell + y);
          const unsigned px = x / kScale, py = y / kScale;
          const Rgb want = px < size.x && py < size.y ? overGreen(tile.getPixel(px, py)) : kGreen;
          tileLike += near(seen, want);
          greenLike += near(seen, kGreen);
        }
      }
      const int enough = kCell * kCell * 9 / 10;
      const bool solid = kRoom[row][column] == '#';
      char mark;
      if (tileLike >= enough && greenLike < enough) {
        mark = '#';
        wrong += !solid;
      } else if (greenLike >= enough && tileLike < enough) {
        mark = '.';
        wrong += solid;
      } else {
        mark = '?';  // an actor stands in front, or the tile itself is mostly green
        ++covered;
      }
      picture += mark;
    }
    picture += '\n';
  }
  // The hero's 48x32 sheet cell spans at most 4x3 cells and the enemy's at most 2x2.
  constexpr int kMostCovered = 16;
  std::printf("stage: %d cells wrong, %d covered; seen ('?' covered):\n%s", wrong, covered,
              picture.c_str());
  return wrong == 0 && covered <= kMostCovered ? 0 : 1;
}

std::set<Rgb> opaqueColours(const sf::Image& image) {
  std::set<Rgb> colours;
  const sf::Vector2u size = image.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if (c.a == 255) {
        colours.insert({c.r, c.g, c.b});
      }
    }
  }
  return colours;
}

int checkHero(const Window& window, const std::string& img) {
  std::set<Rgb> heroOnly = opaqueColours(loadPicture(img, "kavel.png"));
  for (const char* other : {"enemies.png", "tiles.png"}) {
    for (const Rgb& c : opaqueColours(loadPicture(img, other))) {
      heroOnly.erase(c);
    }
  }
  heroOnly.erase(kGreen);
  int left = kWidth, top = kHeight, right = -1, bottom = -1, count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (heroOnly.count(window.at(x, y))) {
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // A handful of stray pixels is not a hero: his sheet cells hold hundreds each.
  if (heroOnly.empty() || count < 40) {
    std::printf("hero: %d pixels in the hero's own %zu colours\n", count, heroOnly.size());
    return 1;
  }
  std::printf("%d %d %d %d\n", left, top, right, bottom);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    badInput("usage: ostrevanne-shot-check SHOT.xwd WINX WINY IMGDIR logo|title|stage|hero|green");
  }
  const Window window(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
  const std::string img = argv[4], check = argv[5];
  if (check == "logo") {
    return checkLogo(window, img);
  }
  if (check == "title") {
    return checkTitle(window, img);
  }
  if (check == "stage") {
    return checkStage(window, img);
  }
  if (check == "hero") {
    return checkHero(window, img);
  }
  if (check == "green") {
    std::printf("%d %d\n", perMille(window, kGreen), perMille(window, {0, 0, 0}));
    return 0;
  }
  badInput("unknown check \"" + check + "\"");
}
