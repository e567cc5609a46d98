// The title picture, drawn at x 20 over the sky and behind the cliff. It
// rises from behind the cliff until the name rests near the top of the view,
// holds, then rises off; the prose sits far enough below the name that it
// stays behind the cliff while the name rests and only scrolls by in the
// second rise.
#include <string_view>

#include "tools/art/Art.h"
#include "tools/art/Font.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

// 216 keeps the picture inside the view (drawn at x 20, 20 pixels spare on
// the right); the cliff hides it from y 146 while the name rests at y 53, so
// the prose starts 100 rows down (y 153 at rest).
constexpr int titleWidth = 216;
constexpr int proseTop = 100;
constexpr int lineStep = 11;

constexpr std::string_view prose[] = {
    "THE LAMPS OF OSTREVANNE ARE OUT,",  "AND UNDER THE OLD KEEP",
    "SOMETHING STIRS IN THE STONE.",     "",
    "KAVEL TAKES UP HIS FATHER'S BLADE", "AND GOES DOWN ALONE.",
};
constexpr std::string_view prompt = "PRESS RETURN";

// The name: the large font enlarged twice, coloured in three bands from light
// at the top to dark at the foot, closed by the outline ring, with a shadow
// stepped down and right so the letters stand off the sky.
void drawName(sf::Image& title, int top) {
  const sf::Image letters = bandedLetters(largeFont(), "OSTREVANNE", 7, 6);
  const sf::Vector2u size = letters.getSize();
  const int left = (titleWidth - static_cast<int>(size.x)) / 2;
  stamp(title, letters, left, top);
  const sf::IntRect area{0, 0, titleWidth, static_cast<int>(title.getSize().y)};
  ringOpaque(title, area, colour::outline);
  // The shadow: every clear pixel whose upper-left neighbour is drawn.
  sf::Image before = title;
  for (int y = 1; y < area.height; ++y) {
    for (int x = 1; x < area.width; ++x) {
      if (!isOpaque(before, x, y) && isOpaque(before, x - 1, y - 1)) {
        title.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour::outline);
      }
    }
  }
}

// A thin rule with a small diamond under the name, in the title colours.
void drawRule(sf::Image& title, int y) {
  const int middle = titleWidth / 2;
  constexpr int halfLength = 52;
  fillRect(title, {middle - halfLength, y, 2 * halfLength, 1}, colour::titleMid);
  fillRect(title, {middle - halfLength, y + 1, 2 * halfLength, 1}, colour::titleDark);
  paintGrid(title, middle - 4, y - 3, R"(
    ...TT...
    ..TToo..
    .TTooooO
    TooooOOO
    .oooOOO.
    ..oOOO..
    ...OO...
  )");
}

void drawCentred(sf::Image& title, int y, std::string_view line, sf::Color ink) {
  const PixelFont& font = smallFont();
  const int left = (titleWidth - font.textWidth(line)) / 2;
  font.draw(title, left + 1, y + 1, line, colour::outline);
  font.draw(title, left, y, line, ink);
}

}  // namespace

sf::Image renderTitle() {
  constexpr int promptTop = proseTop + static_cast<int>(std::size(prose) + 2) * lineStep;
  const int height = promptTop + smallFont().height() + 1;
  sf::Image title = filledImage(titleWidth, static_cast<unsigned>(height), colour::none);
  drawName(title, 1);
  drawRule(title, 30);
  for (std::size_t line = 0; line < std::size(prose); ++line) {
    drawCentred(title, proseTop + static_cast<int>(line) * lineStep, prose[line],
                colour::titleLight);
  }
  drawCentred(title, promptTop, prompt, colour::titleMid);
  return title;
}

}  // namespace art
