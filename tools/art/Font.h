// Bitmap fonts drawn as text grids: the small one for the title's prose and
// the logo, the large one (drawn at half size and enlarged) for the name.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace art {

class PixelFont {
 public:
  // `sheet` holds bands of glyphs side by side: a header line naming each
  // glyph at its first column, then `height` lines of '#' and '.'. A glyph
  // runs from its header column up to the column before the next header
  // character's separating space, so glyphs can differ in width.
  PixelFont(std::string_view sheet, int height, int spaceWidth, int letterGap);

  int height() const { return height_; }
  int textWidth(std::string_view text) const;
  // Paints the '#' pixels of `text` in `ink`, top-left at (left, top).
  // Throws std::invalid_argument for a character the font lacks.
  void draw(sf::Image& image, int left, int top, std::string_view text, sf::Color ink) const;

 private:
  const std::vector<std::string>& glyph(char symbol) const;

  int height_;
  int spaceWidth_;
  int letterGap_;
  std::map<char, std::vector<std::string>> glyphs_;
};

const PixelFont& smallFont();
// Half-size: meant to be enlarged twice, which gives 20-pixel capitals.
const PixelFont& largeFont();

// The lettering of the title and the pause sign: `text` in `font` enlarged twice, coloured
// in the title's three bands from light at the top to dark at the foot, the light band
// `lightRows` tall and the middle one `midRows`; clear around the letters.
sf::Image bandedLetters(const PixelFont& font, std::string_view text, unsigned lightRows,
                        unsigned midRows);

}  // namespace art
