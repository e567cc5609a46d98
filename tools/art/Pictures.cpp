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

// The icon's own square, at 32 pixels: every larger size enlarges it evenly.
sf::Image iconSquare() {
  const sf::Image sheet = renderHeroSheet();
  const int cellLeft = standingCell * heroCellWidth;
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
  const int cropLeft = cellLeft + (left + right + 1 - iconSource) / 2;
  const int cropTop = (top + bottom + 1 - iconSource) / 2;
  sf::Image square = filledImage(iconSource, iconSource, colour::none);
  for (int y = 0; y < iconSource; ++y) {
    for (int x = 0; x < iconSource; ++x) {
      if (isOpaque(sheet, cropLeft + x, cropTop + y)) {
        square.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                        sheet.getPixel(static_cast<unsigned>(cropLeft + x),
                                       static_cast<unsigned>(cropTop + y)));
      }
    }
  }
  return square;
}

sf::Image renderIcon(unsigned size) {
  return enlarged(iconSquare(), size / iconSource);
}

// Windows' smallest icon, 16 pixels, drawn from the 32-pixel square two by two: each
// block takes the colour most of its opaque pixels have (the first one met on a tie),
// so the outline's dark pixels hold and nothing is blended into a colour of no palette.
sf::Image renderSmallIcon() {
  const sf::Image square = iconSquare();
  constexpr unsigned half = iconSource / 2;
  sf::Image small = filledImage(half, half, colour::none);
  for (unsigned y = 0; y < half; ++y) {
    for (unsigned x = 0; x < half; ++x) {
      sf::Color block[4];
      int count = 0;
      for (unsigned dy = 0; dy < 2; ++dy) {
        for (unsigned dx = 0; dx < 2; ++dx) {
          if (isOpaque(square, static_cast<int>(2 * x + dx), static_cast<int>(2 * y + dy))) {
            block[count++] = square.getPixel(2 * x + dx, 2 * y + dy);
          }
        }
      }
      int best = -1;
      int bestVotes = 0;
      for (int i = 0; i < count; ++i) {
        int votes = 0;
        for (int j = 0; j < count; ++j) {
          votes += block[j] == block[i] ? 1 : 0;
        }
        if (votes > bestVotes) {
          best = i;
          bestVotes = votes;
        }
      }
      // Half a block or more is the figure: a lone corner pixel would thicken it.
      if (best >= 0 && count >= 2) {
        small.setPixel(x, y, block[best]);
      }
    }
  }
  return small;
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
  pictures.push_back({"icons/ostrevanne-16.png", renderSmallIcon()});
  pictures.push_back({"icons/ostrevanne-32.png", renderIcon(32)});
  pictures.push_back({"icons/ostrevanne-64.png", renderIcon(64)});
  pictures.push_back({"icons/ostrevanne-256.png", renderIcon(256)});
  return pictures;
}

}  // namespace art
