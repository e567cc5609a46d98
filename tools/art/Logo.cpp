// The splash: the game's mark, a shield with a sword point down, on a dark
// field with the studio's name beneath, all centred and quiet.
#include <string_view>

#include "tools/art/Art.h"
#include "tools/art/Font.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

constexpr std::string_view studioName = "TALLOWMOOR WORKS";
constexpr int shieldTop = 90;
constexpr int shieldHalfWidth = 17;
// Half-widths of the shield's lower rows, from where its sides begin to curve
// in down to the point; above them the sides run straight.
constexpr int straightRows = 24;
constexpr int taper[] = {17, 17, 16, 16, 15, 15, 14, 13, 12, 11, 10, 9, 8, 6, 5, 3, 2, 1};
constexpr int shieldRows = straightRows + static_cast<int>(std::size(taper));

// Point down, centred on the shield; the pommel stands clear of its top.
constexpr int swordTop = shieldTop - 7;
constexpr std::string_view sword = R"(
  .......kk.......
  ......kTok......
  ......kOOk......
  ......knhk......
  ......knhk......
  ......knhk......
  ..kkkkkTokkkkk..
  .kTTTTToooooOOk.
  .kOOOOOOOOOOOOk.
  ..kkkkkWgkkkkk..
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWgk......
  ......kWk.......
  .......k........
)";

int halfWidthAt(int row) {
  if (row < 0 || row >= shieldRows) {
    return 0;
  }
  return row < straightRows ? shieldHalfWidth : taper[row - straightRows];
}

bool inShield(int dx, int row) {
  const int half = halfWidthAt(row);
  return dx >= -half && dx < half;
}

}  // namespace

sf::Image renderLogo() {
  sf::Image logo = filledImage(skyWidth, skyHeight, colour::outline);
  const int middle = skyWidth / 2;
  for (int row = 0; row < shieldRows; ++row) {
    for (int dx = -shieldHalfWidth; dx < shieldHalfWidth; ++dx) {
      if (!inShield(dx, row)) {
        continue;
      }
      // A two-pixel gold rim, lit on its upper left; inside it the field is
      // parted, the light half on the left.
      bool rim = false;
      for (int step = 1; step <= 2; ++step) {
        rim = rim || !inShield(dx - step, row) || !inShield(dx + step, row) ||
              !inShield(dx, row - step) || !inShield(dx, row + step);
      }
      sf::Color ink;
      if (rim) {
        const bool lit = !inShield(dx - 1, row) ? row < straightRows : !inShield(dx, row - 1);
        ink = lit ? colour::titleLight : dx >= 0 ? colour::titleDark : colour::titleMid;
      } else {
        ink = dx < 0 ? colour::armourLight : colour::armourDark;
      }
      logo.setPixel(static_cast<unsigned>(middle + dx), static_cast<unsigned>(shieldTop + row),
                    ink);
    }
  }
  paintGrid(logo, middle - 8, swordTop, sword);

  const PixelFont& font = smallFont();
  const int textTop = shieldTop + shieldRows + 16;
  font.draw(logo, middle - font.textWidth(studioName) / 2, textTop, studioName, colour::stoneLight);
  return logo;
}

}  // namespace art
