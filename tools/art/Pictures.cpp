/*
 * Gathers the game's pictures into one list, each paired with the relative path that main joins to
 * its output directory and saves to. The blank picture and the icons are made here, and the rest
 * come from other render functions. An icon is a square cut from the hero sheet around one figure,
 * then enlarged by whole pixels.
 */
#include "tools/art/Art.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

// The hero's standing cell is the desktop icon; this square around it holds
// the whole figure with its sword and enlarges evenly to both icon sizes.
constexpr int iconSource = 32;
constexpr int standingCell = 5;

}  // namespace

sf::Image renderBlank() {
  return filledImage(8, 8, colour::none);
}

sf::Image renderIcon(unsigned size) {
  const sf::Image sheet = renderHeroSheet();
  const int cellLeft = standingCell * heroCellWidth;
  // The bounds start inside out, so the first opaque pixel found sets all four.
  int left = heroCellWidth;
  int right = -1;
  int top = heroCellHeight;
  int bottom = -1;
  for (int y = 0; y < heroCellHeight; ++y) {
    for (int x = 0; x < heroCellWidth; ++x) {
      if (isOpaque(sheet, cellLeft + x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // The crop is centred on the drawn figure, not on its cell. With opaque columns 10 to 29 the
  // offset is (10 + 29 + 1 - 32) / 2 = 4, which leaves 6 clear columns on either side.
  const int cropLeft = cellLeft + (left + right + 1 - iconSource) / 2;
  const int cropTop = (top + bottom + 1 - iconSource) / 2;
  sf::Image square = filledImage(iconSource, iconSource, colour::none);
  for (int y = 0; y < iconSource; ++y) {
    for (int x = 0; x < iconSource; ++x) {
      // cropTop can be negative; isOpaque answers false off the sheet, so those rows stay clear
      // and getPixel is not asked for them.
      if (isOpaque(sheet, cropLeft + x, cropTop + y)) {
        square.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                        sheet.getPixel(static_cast<unsigned>(cropLeft + x),
                                       static_cast<unsigned>(cropTop + y)));
      }
    }
  }
  // Whole division: 64 gives a factor of 2, 256 a factor of 8.
  return enlarged(square, size / iconSource);
}

std::vector<Picture> renderAll() {
  std::vector<Picture> pictures;
  pictures.push_back({"img/tiles.png", renderTile()});
  pictures.push_back({"img/kavel.png", renderHeroSheet()});
  pictures.push_back({"img/enemies.png", renderEnemySheet()});
  pictures.push_back({"img/stars_animate.png", renderStars()});
  pictures.push_back({"img/title.png", renderTitle()});
  pictures.push_back({"img/cliff.png", renderCliff()});
  pictures.push_back({"img/logo.png", renderLogo()});
  pictures.push_back({"img/blank.png", renderBlank()});
  pictures.push_back({"img/paused.png", renderPaused()});
  pictures.push_back({"img/font.png", renderFontSheet()});
  pictures.push_back({"icons/ostrevanne-64.png", renderIcon(64)});
  pictures.push_back({"icons/ostrevanne-256.png", renderIcon(256)});
  return pictures;
}

}  // namespace art
