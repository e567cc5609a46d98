/*
 * Turns text grids into pixels and edits images pixel by pixel. A grid is first cut into trimmed,
 * unindented lines, then each character is looked up in a fixed colour alphabet and written to the
 * image. The other helpers share one idea of opaque, any alpha other than zero, and treat
 * coordinates as signed, so that a shape may hang over the left or top edge. The functions keep no
 * state between calls; they work on the image they are given or return a new one.
 */
#include "tools/art/Pixmap.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/Palette.h"

namespace art {

// Leaves result untouched when the symbol has no entry, so callers must test the return value. The
// '.' of a grid is not in the alphabet; paintGrid skips it before asking.
bool colourOf(char symbol, sf::Color& result) {
  struct Entry {
    char symbol;
    sf::Color colour;
  };
  static const Entry alphabet[] = {
      {'k', colour::outline},    {'1', colour::stoneDark}, {'2', colour::stoneMid},
      {'3', colour::stoneLight}, {'x', colour::stoneDeep}, {'a', colour::skyDeep},
      {'b', colour::skyMid},     {'c', colour::skyLow},    {'W', colour::white},
      {'L', colour::starBlue},   {'Y', colour::starGold},  {'B', colour::armourLight},
      {'D', colour::armourDark}, {'g', colour::steel},     {'s', colour::skin},
      {'h', colour::hair},       {'n', colour::leather},   {'r', colour::enemyLight},
      {'R', colour::enemyMid},   {'m', colour::enemyDark}, {'T', colour::titleLight},
      {'o', colour::titleMid},   {'O', colour::titleDark},
  };
  for (const Entry& entry : alphabet) {
    if (entry.symbol == symbol) {
      result = entry.colour;
      return true;
    }
  }
  return false;
}

namespace {

// The returned views point into the caller's text, which must outlive them.
std::vector<std::string_view> gridLines(std::string_view grid) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The test is <= so that text ending in a newline still yields a last, empty line. An empty grid
  // yields one blank line, which the trimming removes, leaving no lines at all.
  while (start <= grid.size()) {
    std::size_t end = grid.find('\n', start);
    if (end == std::string_view::npos) {
      end = grid.size();
    }
    lines.push_back(grid.substr(start, end - start));
    start = end + 1;
  }
  auto blank = [](std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
  };
  while (!lines.empty() && blank(lines.front())) {
    lines.erase(lines.begin());
  }
  while (!lines.empty() && blank(lines.back())) {
    lines.pop_back();
  }
  // Grids may be indented as a block inside source code; the indentation of
  // the first line is taken as the margin of all of them.
  if (!lines.empty()) {
    // The first line is known not to be blank here, so a margin is always found. For a first line
    // of four spaces and "TT" it is 4, and four characters come off every line.
    std::size_t margin = lines.front().find_first_not_of(' ');
    for (std::string_view& line : lines) {
      // A shorter line, or one with something drawn inside the margin, would lose part of its
      // picture or shift sideways, so it is refused. This includes a blank line between drawn ones
      // when the margin is not zero.
      if (line.size() < margin ||
          line.substr(0, margin).find_first_not_of(' ') != std::string_view::npos) {
        throw std::invalid_argument("grid line not indented like the first: " + std::string(line));
      }
      line.remove_prefix(margin);
    }
  }
  return lines;
}

}  // namespace

sf::Image filledImage(unsigned width, unsigned height, sf::Color fill) {
  sf::Image image;
  image.create(width, height, fill);
  return image;
}

void paintGrid(sf::Image& image, int left, int top, std::string_view grid) {
  std::vector<std::string_view> lines = gridLines(grid);
  const sf::Vector2u size = image.getSize();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // Rows are checked as they are painted, so when this throws the rows above are already in the
    // image. Trailing spaces count towards the length.
    if (lines[row].size() != lines.front().size()) {
      throw std::invalid_argument("ragged grid at line " + std::to_string(row) + ": " +
                                  std::string(lines[row]));
    }
    for (std::size_t column = 0; column < lines[row].size(); ++column) {
      const char symbol = lines[row][column];
      if (symbol == '.') {
        continue;
      }
      sf::Color ink;
      if (!colourOf(symbol, ink)) {
        throw std::invalid_argument(std::string("unknown grid character '") + symbol + "'");
      }
      const int x = left + static_cast<int>(column);
      const int y = top + static_cast<int>(row);
      // Clipping comes after the lookup, so an unknown character is reported even where it would
      // fall outside the image.
      if (x >= 0 && y >= 0 && x < static_cast<int>(size.x) && y < static_cast<int>(size.y)) {
        image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ink);
      }
    }
  }
}

// Coordinates off the image count as transparent, which lets callers probe past an edge without a
// check of their own.
bool isOpaque(const sf::Image& image, int x, int y) {
  const sf::Vector2u size = image.getSize();
  if (x < 0 || y < 0 || x >= static_cast<int>(size.x) || y >= static_cast<int>(size.y)) {
    return false;
  }
  return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a != 0;
}

void ringOpaque(sf::Image& image, const sf::IntRect& area, sf::Color ink) {
  auto inside = [&area](int x, int y) {
    return x >= area.left && y >= area.top && x < area.left + area.width &&
           y < area.top + area.height;
  };
  // Decide every pixel from the picture as it was before this pass, so the
  // ring is one pixel thick whatever the scan order.
  std::vector<sf::Vector2i> ring;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (isOpaque(image, x, y)) {
        continue;
      }
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : steps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        // Both tests are needed: isOpaque only knows the edges of the image, while inside stops a
        // figure in the next cell from starting a ring in this one.
        if (inside(nx, ny) && isOpaque(image, nx, ny)) {
          ring.push_back({x, y});
          break;
        }
      }
    }
  }
  // These writes are not clipped, so area has to lie within the image.
  for (const sf::Vector2i& pixel : ring) {
    image.setPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y), ink);
  }
}

void stamp(sf::Image& target, const sf::Image& source, int left, int top) {
  const sf::Vector2u size = source.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      const sf::Color pixel = source.getPixel(x, y);
      const int tx = left + static_cast<int>(x);
      const int ty = top + static_cast<int>(y);
      const sf::Vector2u targetSize = target.getSize();
      // A pixel that is not fully clear replaces the one below it, alpha included; nothing is
      // blended. The size is cast to int because a negative tx compared with an unsigned value
      // would wrap to a huge number.
      if (pixel.a != 0 && tx >= 0 && ty >= 0 && tx < static_cast<int>(targetSize.x) &&
          ty < static_cast<int>(targetSize.y)) {
        target.setPixel(static_cast<unsigned>(tx), static_cast<unsigned>(ty), pixel);
      }
    }
  }
}

// Each source pixel becomes a square of factor by factor: at factor 3, result columns 0 to 2 read
// source column 0 and columns 3 to 5 read column 1. A factor of 0 gives an empty image, and the
// division is never reached.
sf::Image enlarged(const sf::Image& source, unsigned factor) {
  const sf::Vector2u size = source.getSize();
  sf::Image result = filledImage(size.x * factor, size.y * factor, colour::none);
  for (unsigned y = 0; y < size.y * factor; ++y) {
    for (unsigned x = 0; x < size.x * factor; ++x) {
      result.setPixel(x, y, source.getPixel(x / factor, y / factor));
    }
  }
  return result;
}

// Parts of area beyond the image are skipped, and a width or height of zero or less paints
// nothing.
void fillRect(sf::Image& image, const sf::IntRect& area, sf::Color colour) {
  const sf::Vector2u size = image.getSize();
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (x >= 0 && y >= 0 && x < static_cast<int>(size.x) && y < static_cast<int>(size.y)) {
        image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
      }
    }
  }
}

}  // namespace art
