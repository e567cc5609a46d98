// The sign the game shows over its last frame while paused: a small stone
// tablet on the night sky's deepest tone, the word in the title's lettering
// and, beneath it, how to go on. The game writes that line itself, from the keys the
// player bound (overlay/PauseScreen), with the glyph sheet of FontSheet.cpp, and widens the
// tablet to hold it: each side between the rim and the word is one column repeated.
#include <algorithm>
#include <string_view>

#include "tools/art/Art.h"
#include "tools/art/Font.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

constexpr std::string_view word = "PAUSED";
constexpr int wordTop = 7;

}  // namespace

sf::Image renderPausedSign(std::string_view line) {
  const PixelFont& font = smallFont();
  const int width = std::max(pausedWidth, font.textWidth(line) + 2 * pausedLineMargin);
  const int height = pausedHeight;
  sf::Image sign = filledImage(static_cast<unsigned>(width), height, colour::outline);
  // A bevelled stone rim, lit from the upper left, around a field of night sky.
  fillRect(sign, {1, 1, width - 2, height - 2}, colour::stoneDark);
  fillRect(sign, {1, 1, width - 3, 1}, colour::stoneLight);
  fillRect(sign, {1, 1, 1, height - 3}, colour::stoneLight);
  fillRect(sign, {2, 2, width - 4, height - 4}, colour::stoneMid);
  fillRect(sign, {3, 3, width - 6, height - 6}, colour::outline);
  fillRect(sign, {4, 4, width - 8, height - 8}, colour::skyDeep);

  // The word at twice the small font's size, in the title's bands, outlined.
  const sf::Image letters = bandedLetters(font, word, 5, 5);
  const sf::Vector2u size = letters.getSize();
  sf::Image lettering = filledImage(size.x + 2, size.y + 2, colour::none);
  stamp(lettering, letters, 1, 1);
  ringOpaque(lettering, {0, 0, static_cast<int>(size.x) + 2, static_cast<int>(size.y) + 2},
             colour::outline);
  stamp(sign, lettering, (width - static_cast<int>(size.x) - 2) / 2, wordTop - 1);

  font.draw(sign, (width - font.textWidth(line)) / 2, pausedLineTop, line, colour::stoneLight);
  return sign;
}

sf::Image renderPaused() {
  return renderPausedSign("");
}

}  // namespace art
