// Keeps the committed pictures tied to their sources in tools/art, and checks
// the layouts the game's code depends on: where it cuts the sheets, where it
// counts a sword hit, what it draws over what.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/Art.h"
#include "tools/art/Palette.h"

namespace {

// Rendered once, on the first call, and kept until the program ends: the references picture()
// hands out stay valid, and the many parameterised tests share one rendering.
const std::vector<art::Picture>& rendered() {
  static const std::vector<art::Picture> pictures = art::renderAll();
  return pictures;
}

// The path must match a rendered one exactly. ADD_FAILURE does not stop the caller, so an unknown
// path still yields a valid reference, to a 0 by 0 image.
const sf::Image& picture(const std::string& path) {
  for (const art::Picture& candidate : rendered()) {
    if (candidate.path == path) {
      return candidate.image;
    }
  }
  ADD_FAILURE() << "nothing renders " << path;
  static const sf::Image none;
  return none;
}

// getPixel does no bounds check, and a negative coordinate would turn into a huge unsigned one:
// callers must keep x and y inside the image.
sf::Color at(const sf::Image& image, int x, int y) {
  return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// Any alpha above 0 counts, partial alpha too; KeepsHardEdgesAndThePalette is what rejects the
// partial values.
bool opaque(const sf::Image& image, int x, int y) {
  return at(image, x, y).a != 0;
}

int width(const sf::Image& image) {
  return static_cast<int>(image.getSize().x);
}
int height(const sf::Image& image) {
  return static_cast<int>(image.getSize().y);
}

// Rows and columns of the opaque pixels inside a rectangle; empty when none.
struct Extent {
  // The limits start inside out, so the first opaque pixel sets all four through min and max. With
  // no such pixel right stays -1, which is what empty() looks for.
  int left = 1 << 20;
  int right = -1;
  int top = 1 << 20;
  int bottom = -1;
  bool empty() const { return right < 0; }
  // Both ends are inclusive: columns 17 to 30 span 14. The result means nothing for an empty
  // extent, so ask empty() first.
  int spanX() const { return right - left + 1; }
};

// The result is relative to the rectangle's corner, not to the sheet: with left at 240, an opaque
// pixel in sheet column 264 is reported as column 24. The rectangle must lie within the image.
Extent extentOf(const sf::Image& image, int left, int top, int w, int h) {
  Extent extent;
  for (int y = top; y < top + h; ++y) {
    for (int x = left; x < left + w; ++x) {
      if (opaque(image, x, y)) {
        extent.left = std::min(extent.left, x - left);
        extent.right = std::max(extent.right, x - left);
        extent.top = std::min(extent.top, y - top);
        extent.bottom = std::max(extent.bottom, y - top);
      }
    }
  }
  return extent;
}

std::string describe(sf::Color c) {
  // The channels are 8-bit character types, which a stream would print as letters; the int
  // conversions make them numbers.
  std::ostringstream text;
  text << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
  return text.str();
}

// --- Every picture -------------------------------------------------------

struct PictureCase {
  // Equal minimum and maximum pin a size exactly; otherwise both bounds are allowed values.
  // `opaque` forbids transparent pixels when true, but does not demand them when false.
  const char* path;
  int minWidth;
  int maxWidth;
  int minHeight;
  int maxHeight;
  bool opaque;
};

// GoogleTest finds this by argument type and prints the path for a failing case, not the struct's
// raw bytes.
void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.path;
}

// The title's limits follow from its place: 256 - 2 * 20 leaves 216 columns, and a picture 311
// rows tall drawn at y -311 has its last row at -1, just above the view.
const PictureCase pictureCases[] = {
    {"img/tiles.png", 16, 16, 16, 16, true},
    {"img/kavel.png", 528, 528, 32, 32, false},
    {"img/enemies.png", 32, 32, 16, 16, false},
    {"img/stars_animate.png", 1024, 1024, 240, 240, true},
    // Drawn at x 20, it must leave 20 pixels on the right too; it rises to
    // y -311, by which time it must be out of view.
    {"img/title.png", 1, 216, 1, 311, false},
    {"img/cliff.png", 256, 256, 240, 240, false},
    {"img/logo.png", 256, 256, 240, 240, true},
    {"img/blank.png", 1, 16, 1, 16, false},
    {"img/paused.png", 120, 120, 40, 40, true},
    {"icons/ostrevanne-64.png", 64, 64, 64, 64, false},
    {"icons/ostrevanne-256.png", 256, 256, 256, 256, false},
};

class EveryPicture : public testing::TestWithParam<PictureCase> {};

// Compares decoded pixels, not file bytes, so a different PNG compression of the same picture
// still passes. Loading and size are asserted first because the loops read both images by the
// expected one's size.
TEST_P(EveryPicture, CommittedFileMatchesItsSource) {
  const PictureCase& c = GetParam();
  const sf::Image& expected = picture(c.path);
  sf::Image committed;
  const std::string file = std::string(OSTREVANNE_ART_ROOT) + "/" + c.path;
  ASSERT_TRUE(committed.loadFromFile(file)) << file << " is missing; build the `art` target";
  ASSERT_EQ(committed.getSize(), expected.getSize()) << c.path;
  int differing = 0;
  std::string first;
  for (int y = 0; y < height(expected); ++y) {
    for (int x = 0; x < width(expected); ++x) {
      if (at(committed, x, y) != at(expected, x, y)) {
        // Only the first difference is described; the rest are just counted, so a wholly changed
        // picture gives one message and not thousands.
        if (differing++ == 0) {
          first = " first at (" + std::to_string(x) + "," + std::to_string(y) + "): file " +
                  describe(at(committed, x, y)) + ", source " + describe(at(expected, x, y));
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << c.path << " differs from its source in " << differing << " pixels;"
                          << first << "; build the `art` target";
}

TEST_P(EveryPicture, HasItsSize) {
  const PictureCase& c = GetParam();
  const sf::Image& image = picture(c.path);
  EXPECT_GE(width(image), c.minWidth) << c.path;
  EXPECT_LE(width(image), c.maxWidth) << c.path;
  EXPECT_GE(height(image), c.minHeight) << c.path;
  EXPECT_LE(height(image), c.maxHeight) << c.path;
}

// Hard edges against transparency, nothing the stage's clear colour could be
// mistaken for, and only the palette's colours.
TEST_P(EveryPicture, KeepsHardEdgesAndThePalette) {
  const PictureCase& c = GetParam();
  const sf::Image& image = picture(c.path);
  // Gathers the palette by asking colourOf about each 7-bit character. Colours are stored as
  // packed integers because sf::Color has no ordering for std::set to use.
  std::set<unsigned> palette;
  for (int symbol = 0; symbol < 128; ++symbol) {
    sf::Color colour;
    if (art::colourOf(static_cast<char>(symbol), colour)) {
      palette.insert(colour.toInteger());
    }
  }
  // Stops at five faults per picture, enough to show the kind of mistake without flooding the log.
  int faults = 0;
  for (int y = 0; y < height(image) && faults < 5; ++y) {
    for (int x = 0; x < width(image) && faults < 5; ++x) {
      const sf::Color p = at(image, x, y);
      const std::string where =
          std::string(c.path) + " at (" + std::to_string(x) + "," + std::to_string(y) + ") ";
      // The branches are exclusive, so a pixel is reported once, under the first rule it breaks.
      // The green check ignores alpha: a fully transparent pixel whose hidden colour is 0,255,0
      // fails too.
      if (p.a != 0 && p.a != 255) {
        ADD_FAILURE() << where << "has partial alpha " << describe(p);
        ++faults;
      } else if (p.r == 0 && p.g == 255 && p.b == 0) {
        ADD_FAILURE() << where << "is the stage's clear green";
        ++faults;
      } else if (p.a == 255 && palette.count(p.toInteger()) == 0) {
        ADD_FAILURE() << where << "is off the palette: " << describe(p);
        ++faults;
      } else if (c.opaque && p.a == 0) {
        ADD_FAILURE() << where << "is transparent in an opaque picture";
        ++faults;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Art, EveryPicture, testing::ValuesIn(pictureCases),
                         [](const testing::TestParamInfo<PictureCase>& test) {
                           // Test names may hold only letters, digits and underscores, so
                           // "img/tiles.png" becomes "img_tiles_png". Two paths that differ only
                           // in punctuation would clash here.
                           std::string name = test.param.path;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char ch) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold; hence the cast.
                                 return !std::isalnum(static_cast<unsigned char>(ch));
                               },
                               '_');
                           return name;
                         });

// --- Sprites -------------------------------------------------------------

// A sprite's edge against the green stage is the dark outline all round: any
// opaque pixel with a clear neighbour in its own cell is the outline tone.
void expectOutlined(const sf::Image& sheet, int cellWidth, int cellHeight, int cell) {
  const int left = cell * cellWidth;
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = left; x < left + cellWidth; ++x) {
      if (!opaque(sheet, x, y)) {
        continue;
      }
      // Only the four direct neighbours count, and only within the cell. A pixel on the cell's
      // border has no neighbour beyond it, so a blade running out to the last column needs no
      // outline there, and the next cell's drawing has no say.
      const bool edge = (x > left && !opaque(sheet, x - 1, y)) ||
                        (x + 1 < left + cellWidth && !opaque(sheet, x + 1, y)) ||
                        (y > 0 && !opaque(sheet, x, y - 1)) ||
                        (y + 1 < cellHeight && !opaque(sheet, x, y + 1));
      if (edge && at(sheet, x, y) != art::colour::outline) {
        ADD_FAILURE() << "cell " << cell << " has an unoutlined edge at (" << x - left << "," << y
                      << ")";
        // One report per cell is enough; a missing outline would otherwise repeat along the whole
        // edge.
        return;
      }
    }
  }
}

struct HeroCell {
  int cell;
  int minHeight;  // 0 for a cell that must stay empty
  int maxHeight;
};

// Standing and moving poses 26-28 tall, the crouch about 18.
const HeroCell heroCells[] = {
    {0, 26, 28}, {1, 26, 28}, {2, 26, 28}, {3, 0, 0},   {4, 0, 0},    {5, 26, 28},
    {6, 26, 28}, {7, 26, 28}, {8, 0, 0},   {9, 16, 20}, {10, 16, 20},
};

TEST(HeroSheet, EachCellStandsOnTheFloorOrIsEmpty) {
  const sf::Image& sheet = picture("img/kavel.png");
  // The cells are found by multiplying by the cell width, so a sheet of another width would be cut
  // in the wrong places; stop before measuring any.
  ASSERT_EQ(width(sheet), art::heroCellWidth * art::heroCellCount);
  for (const HeroCell& c : heroCells) {
    const Extent e =
        extentOf(sheet, c.cell * art::heroCellWidth, 0, art::heroCellWidth, art::heroCellHeight);
    if (c.minHeight == 0) {
      EXPECT_TRUE(e.empty()) << "cell " << c.cell << " is not shown and should stay empty";
      continue;
    }
    ASSERT_FALSE(e.empty()) << "cell " << c.cell;
    // Drawn with its top at y - 31: row 30 is the last above the floor.
    EXPECT_EQ(e.bottom, 30) << "feet of cell " << c.cell;
    // With the feet on row 30, 26 to 28 tall puts the topmost pixel on rows 5 to 3, and the
    // crouch's 16 to 20 on rows 15 to 11.
    const int tall = e.bottom - e.top + 1;
    EXPECT_GE(tall, c.minHeight) << "cell " << c.cell;
    EXPECT_LE(tall, c.maxHeight) << "cell " << c.cell;
    expectOutlined(sheet, art::heroCellWidth, art::heroCellHeight, c.cell);
  }
}

// The sheet is mirrored about the cell's middle for facing left, so the body
// must stand on column 24 or the hero would hop sideways on turning.
TEST(HeroSheet, StandingBodyIsCentredInTheCell) {
  const sf::Image& sheet = picture("img/kavel.png");
  const int left = 5 * art::heroCellWidth;
  // Head and shoulders: above the low-held sword.
  const Extent e = extentOf(sheet, left, 0, art::heroCellWidth, 15);
  ASSERT_FALSE(e.empty());
  // Twice the centre keeps half columns in whole numbers: a body on columns 17 to 30 gives 17 + 30
  // + 1 = 48, exactly the middle. The tolerance of 2 allows a shift of one column either way.
  const int twiceCentre = e.left + e.right + 1;
  EXPECT_NEAR(twiceCentre, 2 * 24, 2) << "columns " << e.left << ".." << e.right;
  // The width is checked as well, since a sliver on columns 23 and 24 would also count as centred.
  EXPECT_GE(e.spanX(), 12);
  EXPECT_LE(e.spanX(), 16);
}

// Rows within the cell, both inclusive; the columns, 40 to 47, are the same for both thrusts and
// are set in the test's loop.
struct SwordBox {
  int cell;
  int top;
  int bottom;
};

// The game counts a hit with a box over the cell's outer eight columns,
// rows 8-12 upright and 18-22 crouched: the blade must be seen to fill it.
const SwordBox swordBoxes[] = {{7, 8, 12}, {10, 18, 22}};

// Asks two things of the outer columns: nothing opaque may lie outside the box's rows, and each
// column must show the blade somewhere in the box's five rows. It need not fill all five.
TEST(HeroSheet, ThrustBladeFillsTheSwordBox) {
  const sf::Image& sheet = picture("img/kavel.png");
  for (const SwordBox& box : swordBoxes) {
    const int left = box.cell * art::heroCellWidth;
    for (int column = 40; column < 48; ++column) {
      bool blade = false;
      for (int y = 0; y < art::heroCellHeight; ++y) {
        const sf::Color p = at(sheet, left + column, y);
        if (p.a == 0) {
          continue;
        }
        const bool inBox = y >= box.top && y <= box.bottom;
        EXPECT_TRUE(inBox) << "cell " << box.cell << " column " << column << " row " << y
                           << " is drawn outside the sword box";
        // Only steel or white counts as blade, so a column holding nothing but outline inside the
        // box still fails.
        blade = blade || (inBox && (p == art::colour::steel || p == art::colour::white));
      }
      EXPECT_TRUE(blade) << "cell " << box.cell << " has no blade in column " << column;
    }
  }
}

TEST(EnemySheet, BothCellsRestOnRowFifteenAndTheSquashIsLowerAndWider) {
  const sf::Image& sheet = picture("img/enemies.png");
  Extent extents[2];
  for (int cell = 0; cell < 2; ++cell) {
    extents[cell] =
        extentOf(sheet, cell * art::enemyCellSize, 0, art::enemyCellSize, art::enemyCellSize);
    ASSERT_FALSE(extents[cell].empty()) << "cell " << cell;
    EXPECT_EQ(extents[cell].bottom, 15) << "cell " << cell;
    expectOutlined(sheet, art::enemyCellSize, art::enemyCellSize, cell);
  }
  // Rows grow downwards, so a positive difference means that cell 0, the squash, has the lower
  // top: tops on rows 5 and 4 give 1.
  const int lower = extents[0].top - extents[1].top;
  EXPECT_GE(lower, 1);
  EXPECT_LE(lower, 2);
  EXPECT_GT(extents[0].spanX(), extents[1].spanX());
}

TEST(EnemySheet, EyesLookRight) {
  const sf::Image& sheet = picture("img/enemies.png");
  for (int cell = 0; cell < 2; ++cell) {
    int sum = 0;
    int count = 0;
    const int left = cell * art::enemyCellSize;
    for (int y = 0; y < art::enemyCellSize; ++y) {
      for (int x = 0; x < art::enemyCellSize; ++x) {
        // Eyes are found by colour alone: any white pixel in the cell counts, so white used
        // elsewhere on the body would shift the average.
        if (at(sheet, left + x, y) == art::colour::white) {
          sum += x;
          ++count;
        }
      }
    }
    ASSERT_GT(count, 0) << "cell " << cell << " has no eyes";
    // Tests that the mean white column lies right of the middle, multiplied out to avoid rounding.
    // White in columns 8, 9, 12 and 13 sums to 42, and 84 > 64 passes; columns 7 and 8 give 30
    // against 32 and fail.
    EXPECT_GT(2 * sum, count * art::enemyCellSize) << "cell " << cell;
  }
}

// --- Title screen --------------------------------------------------------

constexpr int titleX = 20;
// These repeat the title screen's own positions, the same ones TitleScreenTest's timetable
// expects; if the game's values move, these must follow or the cliff is checked in the wrong
// place.
constexpr int titleStartY = 146;
constexpr int titleRestY = 53;

TEST(TitleScreen, CliffHidesTheTitleBeforeItRises) {
  const sf::Image& cliff = picture("img/cliff.png");
  const sf::Image& title = picture("img/title.png");
  for (int y = titleStartY; y < art::skyHeight; ++y) {
    // Covers columns 20 to 235 even when the title is narrower, so a title redrawn up to its
    // widest allowed size stays hidden without a new cliff.
    for (int x = titleX; x < titleX + std::max(width(title), 216); ++x) {
      ASSERT_TRUE(opaque(cliff, x, y)) << "cliff clear at (" << x << "," << y << ")";
    }
  }
  for (int x = 0; x < width(cliff); ++x) {
    // Keeps the check above from being met by a cliff that simply fills the picture.
    ASSERT_FALSE(opaque(cliff, x, 0)) << "cliff covers the sky's top at column " << x;
  }
}

// While the title rests, its top band (the name) must be in open sky.
TEST(TitleScreen, NameIsClearOfTheCliffWhileItRests) {
  const sf::Image& cliff = picture("img/cliff.png");
  const sf::Image& title = picture("img/title.png");
  const int nameRows = 24;
  int covered = 0;
  int drawn = 0;
  for (int y = 0; y < nameRows; ++y) {
    for (int x = 0; x < width(title); ++x) {
      if (opaque(title, x, y)) {
        ++drawn;
        // Each title pixel is moved to where it shows at rest: the band's rows 0 to 23 land on
        // screen rows 53 to 76. Clear title pixels are skipped, so the cliff may stand behind the
        // gaps.
        covered += opaque(cliff, titleX + x, titleRestY + y) ? 1 : 0;
      }
    }
  }
  // Without this an empty band would pass, having nothing to cover.
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(covered, 0);
}

// Exact matches only: a pixel of any other colour, however close to the sky's, is taken for part
// of a star.
bool skyTone(sf::Color p) {
  return p == art::colour::skyDeep || p == art::colour::skyMid || p == art::colour::skyLow;
}

// Stars are the non-sky pixels; a star of up to three pixels across is one
// group of them.
int countStars(const sf::Image& sky, int left) {
  // Indexed by position within the one frame that starts at `left`, not within the whole sheet.
  std::vector<bool> seen(static_cast<std::size_t>(art::skyWidth * art::skyHeight), false);
  int stars = 0;
  for (int y = 0; y < art::skyHeight; ++y) {
    for (int x = 0; x < art::skyWidth; ++x) {
      if (seen[static_cast<std::size_t>(y * art::skyWidth + x)] || skyTone(at(sky, left + x, y))) {
        continue;
      }
      // An unseen star pixel starts a new group; the fill below marks the rest of it, so the scan
      // does not count it again.
      ++stars;
      std::vector<std::pair<int, int>> open{{x, y}};
      // Pixels are marked when pushed, not when popped, so none enters the stack twice.
      seen[static_cast<std::size_t>(y * art::skyWidth + x)] = true;
      int extent = 0;
      while (!open.empty()) {
        auto [px, py] = open.back();
        open.pop_back();
        // Measures the farthest reach from the group's first pixel in scan order. A plus three
        // pixels across is met at its top arm and reaches 2 down to the bottom one, which passes;
        // four pixels in a row reach 3 and fail.
        extent = std::max({extent, std::abs(px - x), std::abs(py - y)});
        // Diagonal neighbours join too, so two stars touching at a corner count as one.
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx;
            const int ny = py + dy;
            // Stops the fill at the frame's own edges; without it a star in the last column would
            // run into the next frame's first column on the sheet.
            if (nx < 0 || ny < 0 || nx >= art::skyWidth || ny >= art::skyHeight) {
              continue;
            }
            const std::size_t index = static_cast<std::size_t>(ny * art::skyWidth + nx);
            if (!seen[index] && !skyTone(at(sky, left + nx, ny))) {
              seen[index] = true;
              open.push_back({nx, ny});
            }
          }
        }
      }
      EXPECT_LE(extent, 2) << "a star at (" << x << "," << y << ") is more than 3 pixels across";
    }
  }
  return stars;
}

TEST(TitleScreen, EachSkyFrameHoldsFortyToEightyStars) {
  const sf::Image& sky = picture("img/stars_animate.png");
  for (int frame = 0; frame < art::starFrameCount; ++frame) {
    const int stars = countStars(sky, frame * art::skyWidth);
    EXPECT_GE(stars, 40) << "frame " << frame;
    EXPECT_LE(stars, 80) << "frame " << frame;
  }
}

// Twinkling changes brightness in place: every star pixel of any frame lies
// beside a star pixel that all four frames share, and some frames differ.
TEST(TitleScreen, StarsTwinkleWithoutMoving) {
  const sf::Image& sky = picture("img/stars_animate.png");
  // Answers false outside the frame, which lets the neighbour search below step over the edges
  // without checks of its own.
  auto star = [&](int frame, int x, int y) {
    return x >= 0 && y >= 0 && x < art::skyWidth && y < art::skyHeight &&
           !skyTone(at(sky, frame * art::skyWidth + x, y));
  };
  auto everywhere = [&](int x, int y) {
    for (int frame = 0; frame < art::starFrameCount; ++frame) {
      if (!star(frame, x, y)) {
        return false;
      }
    }
    return true;
  };
  int changed = 0;
  for (int y = 0; y < art::skyHeight; ++y) {
    for (int x = 0; x < art::skyWidth; ++x) {
      for (int frame = 0; frame < art::starFrameCount; ++frame) {
        const int next = (frame + 1) % art::starFrameCount;
        // Counted before the star check, so it takes in sky pixels too. Each frame is compared
        // with the next and the last with the first, so any difference between frames shows up.
        changed += at(sky, frame * art::skyWidth + x, y) != at(sky, next * art::skyWidth + x, y);
        if (!star(frame, x, y)) {
          continue;
        }
        // The pixel itself is among the nine tried. A star may therefore grow or shrink by one
        // pixel around a core lit in all frames, but one that shifts and leaves no shared core
        // fails.
        bool anchored = false;
        for (int dy = -1; dy <= 1 && !anchored; ++dy) {
          for (int dx = -1; dx <= 1 && !anchored; ++dx) {
            anchored = everywhere(x + dx, y + dy);
          }
        }
        ASSERT_TRUE(anchored) << "frame " << frame << " has a star at (" << x << "," << y
                              << ") that is not there in every frame";
      }
    }
  }
  EXPECT_GT(changed, 0) << "the four frames are the same: nothing twinkles";
}

TEST(Blank, IsClear) {
  const sf::Image& blank = picture("img/blank.png");
  // A picture of no size would pass here as well; HasItsSize is what demands at least one pixel
  // each way.
  EXPECT_TRUE(extentOf(blank, 0, 0, width(blank), height(blank)).empty());
}

}  // namespace
