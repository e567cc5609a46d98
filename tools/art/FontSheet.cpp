// The small font as a picture, for the text the game writes itself: the pause sign's line,
// its short notices and the title's prompt. One cell a glyph, in the order of fontGlyphs,
// the glyph's top-left pixel at (1, 1) of its cell so a ring fits around it; a row of
// cells for each way of writing:
//   0  the pause sign's line: stone light, plain, for the sign's night-sky field
//   1  notices: the title's light tone, ringed with the outline so it reads on any picture
//   2  the title's prompt: the title's middle tone, ringed, as the title writes it
// The game takes a glyph's width from row 0: its rightmost opaque column in the cell.
#include "tools/art/Art.h"
#include "tools/art/Font.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

struct Ink {
  sf::Color ink;
  bool ringed;
};

const Ink writings[] = {
    {colour::stoneLight, false},
    {colour::titleLight, true},
    {colour::titleMid, true},
};

}  // namespace

sf::Image renderText(Writing how, std::string_view line) {
  const PixelFont& font = smallFont();
  const Ink& writing = writings[static_cast<int>(how)];
  sf::Image text = filledImage(static_cast<unsigned>(font.textWidth(line)) + 2,
                               static_cast<unsigned>(font.height()) + 2, colour::none);
  font.draw(text, 1, 1, line, writing.ink);
  if (writing.ringed) {
    const sf::Vector2u size = text.getSize();
    ringOpaque(text, {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}, colour::outline);
  }
  return text;
}

sf::Image renderFontSheet() {
  const PixelFont& font = smallFont();
  const int rows = static_cast<int>(std::size(writings));
  sf::Image sheet = filledImage(static_cast<unsigned>(fontCellWidth) * fontGlyphs.size(),
                                static_cast<unsigned>(fontCellHeight * rows), colour::none);
  for (int row = 0; row < rows; ++row) {
    for (std::size_t index = 0; index < fontGlyphs.size(); ++index) {
      const sf::IntRect cell{static_cast<int>(index) * fontCellWidth, row * fontCellHeight,
                             fontCellWidth, fontCellHeight};
      font.draw(sheet, cell.left + 1, cell.top + 1, fontGlyphs.substr(index, 1), writings[row].ink);
      if (writings[row].ringed) {
        ringOpaque(sheet, cell, colour::outline);
      }
    }
  }
  return sheet;
}

}  // namespace art
