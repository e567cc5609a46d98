// The sign the game shows over its last frame while paused: a small stone
// tablet on the night sky's deepest tone, the word in the title's lettering
// and, beneath it, how to go on.
#include <string_view>

#include "tools/art/Art.h"
#include "tools/art/Font.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

constexpr std::string_view word = "PAUSED";
constexpr std::string_view howToGoOn = "PRESS P TO PLAY ON";
constexpr int wordTop = 7;
constexpr int lineTop = 26;

}  // namespace

sf::Image renderPaused() {
  sf::Image sign = filledImage(pausedWidth, pausedHeight, colour::outline);
  // A bevelled stone rim, lit from the upper left, around a field of night sky.
  fillRect(sign, {1, 1, pausedWidth - 2, pausedHeight - 2}, colour::stoneDark);
  fillRect(sign, {1, 1, pausedWidth - 3, 1}, colour::stoneLight);
  fillRect(sign, {1, 1, 1, pausedHeight - 3}, colour::stoneLight);
  fillRect(sign, {2, 2, pausedWidth - 4, pausedHeight - 4}, colour::stoneMid);
  fillRect(sign, {3, 3, pausedWidth - 6, pausedHeight - 6}, colour::outline);
  fillRect(sign, {4, 4, pausedWidth - 8, pausedHeight - 8}, colour::skyDeep);

  // The word at twice the small font's size, in the title's bands, outlined.
  const sf::Image letters = bandedLetters(smallFont(), word, 5, 5);
  const sf::Vector2u size = letters.getSize();
  sf::Image lettering = filledImage(size.x + 2, size.y + 2, colour::none);
  stamp(lettering, letters, 1, 1);
  ringOpaque(lettering, {0, 0, static_cast<int>(size.x) + 2, static_cast<int>(size.y) + 2},
             colour::outline);
  stamp(sign, lettering, (pausedWidth - static_cast<int>(size.x) - 2) / 2, wordTop - 1);

  const PixelFont& font = smallFont();
  font.draw(sign, (pausedWidth - font.textWidth(howToGoOn)) / 2, lineTop, howToGoOn,
            colour::stoneLight);
  return sign;
}

}  // namespace art
