/*
 * Parses sheets of letters drawn as text into a map from character to rows of '#' and '.', then
 * measures and paints strings from that map. A font does all its parsing in the constructor and is
 * only read afterwards, so the two shared fonts are each built once and handed out by const
 * reference. Measuring and painting look glyphs up the same way and advance by the same widths,
 * which lets a caller size an image with one and fill it with the other. The banded lettering does
 * exactly that before enlarging and colouring the result.
 */
#include "tools/art/Font.h"

#include <algorithm>
#include <stdexcept>

#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

// Capitals, figures and a little punctuation, 7 rows tall.
constexpr std::string_view smallSheet = R"(
A     B     C     D     E     F     G     H     I   J     K     L     M
.###. ####. .###. ####. ##### ##### .###. #...# ### ....# #...# #.... #...#
#...# #...# #...# #...# #.... #.... #...# #...# .#. ....# #..#. #.... ##.##
#...# #...# #.... #...# #.... #.... #.... #...# .#. ....# #.#.. #.... #.#.#
##### ####. #.... #...# ####. ####. #.### ##### .#. ....# ##... #.... #.#.#
#...# #...# #.... #...# #.... #.... #...# #...# .#. #...# #.#.. #.... #...#
#...# #...# #...# #...# #.... #.... #...# #...# .#. #...# #..#. #.... #...#
#...# ####. .###. ####. ##### #.... .###. #...# ### .###. #...# ##### #...#

N     O     P     Q     R     S     T     U     V     W     X     Y     Z
#...# .###. ####. .###. ####. .###. ##### #...# #...# #...# #...# #...# #####
##..# #...# #...# #...# #...# #...# ..#.. #...# #...# #...# #...# #...# ....#
#.#.# #...# #...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#.
#..## #...# ####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#..
#...# #...# #.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#...
#...# #...# #.... #..#. #..#. #...# ..#.. #...# .#.#. ##.## #...# ..#.. #....
#...# .###. #.... .##.# #...# .###. ..#.. .###. ..#.. #...# #...# ..#.. #####

0     1   2     3     4     5     6     7     8     9     . ,  ' -   ! ?     :
.###. .#. .###. .###. ...#. ##### .###. ##### .###. .###. . .. # ... # .###. .
#..## ##. #...# #...# ..##. #.... #.... ....# #...# #...# . .. # ... # #...# .
#.#.# .#. ....# ....# .#.#. ####. #.... ...#. #...# #...# . .. . ... # ....# #
##..# .#. ..##. ..##. #..#. ....# ####. ..#.. .###. .#### . .. . ### # ..##. .
#...# .#. .#... ....# ##### ....# #...# ..#.. #...# ....# . .. . ... # ..#.. .
#...# .#. #.... #...# ...#. #...# #...# ..#.. #...# ...#. . .# . ... . ..... #
.###. ### ##### .###. ...#. .###. .###. ..#.. .###. .##.. # #. . ... # ..#.. .

(  )  /     %     +     _
.# #. ....# ##..# ..... .....
#. .# ....# ##..# ..#.. .....
#. .# ...#. ...#. ..#.. .....
#. .# ..#.. ..#.. ##### .....
#. .# .#... .#... ..#.. .....
#. .# #.... #..## ..#.. .....
.# #. #.... #..## ..... #####
)";

// The letters of the name, at half size: strokes two wide, so enlarged twice
// they are four pixels thick and hold a three-tone band of colour.
constexpr std::string_view largeSheet = R"(
O        S        T        R        E        V        A        N
.######. .####### ######## #######. ######## ##....## ..####.. ##....##
######## ######## ######## ######## ######## ##....## .######. ###...##
##....## ##...... ...##... ##....## ##...... ##....## ###..### ####..##
##....## ##...... ...##... ##....## ##...... ##....## ##....## ##.##.##
##....## #######. ...##... ######## ######.. ##....## ##....## ##.##.##
##....## .####### ...##... #######. ######.. ##....## ######## ##..####
##....## ......## ...##... ##..##.. ##...... .##..##. ######## ##...###
##....## ......## ...##... ##...##. ##...... .##..##. ##....## ##....##
######## ######## ...##... ##....## ######## ..####.. ##....## ##....##
.######. #######. ...##... ##....## ######## ...##... ##....## ##....##
)";

// The lines are views into `text`, so they live no longer than it does. A newline at the very end
// adds no empty last line, but one at the start, as in the raw strings above, gives an empty first
// line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

PixelFont::PixelFont(std::string_view sheet, int height, int spaceWidth, int letterGap)
    : height_(height), spaceWidth_(spaceWidth), letterGap_(letterGap) {
  std::vector<std::string_view> lines = splitLines(sheet);
  std::size_t index = 0;
  while (index < lines.size()) {
    if (lines[index].empty()) {
      ++index;
      continue;
    }
    const std::string_view header = lines[index];
    if (index + static_cast<std::size_t>(height) >= lines.size()) {
      throw std::invalid_argument("font band cut short after: " + std::string(header));
    }
    // The last glyph of a band has no following header character to mark its end, so it runs to
    // the band's widest row.
    std::size_t bandWidth = 0;
    for (int row = 1; row <= height; ++row) {
      bandWidth = std::max(bandWidth, lines[index + static_cast<std::size_t>(row)].size());
    }
    for (std::size_t column = 0; column < header.size(); ++column) {
      if (header[column] == ' ') {
        continue;
      }
      std::size_t next = header.find_first_not_of(' ', column + 1);
      // One column before the next header character is the separator. In the small sheet A stands
      // at column 0 and B at 6, so end is 5 and A takes columns 0 to 4. Header characters with no
      // space between them would leave the first with zero width.
      const std::size_t end = next == std::string_view::npos ? bandWidth : next - 1;
      std::vector<std::string> rows;
      for (int row = 1; row <= height; ++row) {
        std::string line(lines[index + static_cast<std::size_t>(row)]);
        // Pads a row whose trailing blanks are absent, so `substr` cannot start past its end and
        // every row of a glyph has equal width. Taking the larger size keeps longer rows uncut.
        line.resize(std::max(line.size(), end), '.');
        rows.push_back(line.substr(column, end - column));
      }
      // A character that appears twice in a sheet keeps its later drawing.
      glyphs_[header[column]] = rows;
    }
    // Steps over the header and its rows; blank lines between bands are skipped at the top of the
    // loop.
    index += static_cast<std::size_t>(height) + 1;
  }
}

const std::vector<std::string>& PixelFont::glyph(char symbol) const {
  auto found = glyphs_.find(symbol);
  if (found == glyphs_.end()) {
    throw std::invalid_argument(std::string("font has no glyph for '") + symbol + "'");
  }
  return found->second;
}

// The gap goes between characters, spaces included, and not after the last. In the small font "A
// I" is 5 + 1 + 3 + 1 + 3 = 13. Throws for a character without a glyph, as painting does.
int PixelFont::textWidth(std::string_view text) const {
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += text[i] == ' ' ? spaceWidth_ : static_cast<int>(glyph(text[i]).front().size());
    if (i + 1 < text.size()) {
      width += letterGap_;
    }
  }
  return width;
}

void PixelFont::draw(sf::Image& image, int left, int top, std::string_view text,
                     sf::Color ink) const {
  const sf::Vector2u size = image.getSize();
  int x = left;
  for (char symbol : text) {
    if (symbol == ' ') {
      x += spaceWidth_ + letterGap_;
      continue;
    }
    const std::vector<std::string>& rows = glyph(symbol);
    for (int row = 0; row < height_; ++row) {
      const std::string& line = rows[static_cast<std::size_t>(row)];
      for (std::size_t column = 0; column < line.size(); ++column) {
        const int px = x + static_cast<int>(column);
        const int py = top + row;
        // Pixels off the image are dropped, because `setPixel` does no bounds check of its own;
        // text may therefore start at a negative position or run over an edge.
        if (line[column] == '#' && px >= 0 && py >= 0 && px < static_cast<int>(size.x) &&
            py < static_cast<int>(size.y)) {
          image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), ink);
        }
      }
    }
    x += static_cast<int>(rows.front().size()) + letterGap_;
  }
}

// The font is parsed on the first call, so a malformed sheet throws there and not at program
// start.
const PixelFont& smallFont() {
  static const PixelFont font(smallSheet, 7, 3, 1);
  return font;
}

const PixelFont& largeFont() {
  static const PixelFont font(largeSheet, 10, 4, 1);
  return font;
}

// The row counts apply after enlarging. For the 20-row capitals of the large font, 6 light and 8
// middle rows give light on rows 0 to 5, middle on 6 to 13 and dark on 14 to 19.
sf::Image bandedLetters(const PixelFont& font, std::string_view text, unsigned lightRows,
                        unsigned midRows) {
  sf::Image small = filledImage(static_cast<unsigned>(font.textWidth(text)),
                                static_cast<unsigned>(font.height()), colour::none);
  // This ink only marks which pixels belong to letters; each one is recoloured by its band below.
  font.draw(small, 0, 0, text, colour::titleMid);
  sf::Image letters = enlarged(small, 2);
  const sf::Vector2u size = letters.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    const sf::Color band = y < lightRows             ? colour::titleLight
                           : y < lightRows + midRows ? colour::titleMid
                                                     : colour::titleDark;
    for (unsigned x = 0; x < size.x; ++x) {
      if (letters.getPixel(x, y).a != 0) {
        letters.setPixel(x, y, band);
      }
    }
  }
  return letters;
}

}  // namespace art
