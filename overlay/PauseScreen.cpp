/*
 * Paints the resting picture in layers: black, the kept frame, the sign centred over it, then the
 * caller's overlay. The sign's text is chosen by trying shorter wordings until one fits, and its
 * image is built by repeating two columns of the tablet. That image is kept in a texture with the
 * line it was made for, so it is rebuilt only when the line differs or the texture is empty.
 */
#include "overlay/PauseScreen.h"

#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>

#include "base/DataFile.h"
#include "overlay/KeyWords.h"
#include "overlay/PixelText.h"
#include "shell/World.h"

PauseScreen::PauseScreen(const PixelText& text) : text(text) {
  DataFile("img/paused.png", DataFile::kPicture).loadInto(tablet);
}

bool PauseScreen::signChanged(const std::string& now) const {
  // A tablet that failed to load, or has another width, gives no sign, so no new line counts as a
  // change.
  return tablet.getSize().x == kTabletWidth && now != shownLine;
}

void PauseScreen::draw(sf::RenderTarget& screen, Frame frame, const std::string& now,
                       const Overlay& overlay) {
  // Drawn on the window itself, past GameWindow's world-image path, in window pixels.
  const sf::Vector2u size = screen.getSize();
  // One unit becomes one pixel of the target; a view left from another size would stretch
  // everything drawn below.
  screen.setView(
      sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
  screen.clear(sf::Color::Black);
  const GameWindow::Picture picture = GameWindow::fit(size);
  if (frame.kept) {
    // The kept frame has its own pixels per world pixel: kept at 2 and shown at 3, it is drawn at
    // 1.5.
    const float scale = picture.scale / static_cast<float>(frame.keptScale);
    sf::Sprite last(*frame.kept);
    last.setScale(scale, scale);
    last.setPosition(picture.origin);
    screen.draw(last, sf::RenderStates(sf::BlendNone));
  }
  if (!now.empty() && tablet.getSize().x == kTabletWidth) {
    if (now != shownLine || signTexture.getSize().x == 0) {
      shownLine = now;
      signTexture.loadFromImage(sign(tablet, text, now));
    }
    // Centred on the world, in world pixels, so it looks like the game's own pictures.
    const sf::Vector2u signSize = signTexture.getSize();
    sf::Sprite over(signTexture);
    over.setScale(picture.scale, picture.scale);
    // An odd difference in width would put the sign half a world pixel off the grid, hence the
    // floor.
    const float left = std::floor((World::kWidth - static_cast<float>(signSize.x)) / 2);
    const float top = std::floor((World::kHeight - static_cast<float>(signSize.y)) / 2);
    over.setPosition(picture.origin.x + left * picture.scale,
                     picture.origin.y + top * picture.scale);
    screen.draw(over);
  }
  if (overlay) {
    overlay(screen, picture);
  }
}

// Tries all keys with the button, then the first key with the button, then the first key alone. A
// wording fits when its ink is at most 220 pixels, the widest sign less both margins; the last is
// returned even if it does not fit.
std::string PauseScreen::line(const std::vector<sf::Keyboard::Key>& keys, std::optional<int> button,
                              const PixelText& text) {
  const std::vector<sf::Keyboard::Key> first(keys.begin(), keys.begin() + (keys.empty() ? 0 : 1));
  std::string said;
  for (const auto& [named, pad] : {std::pair{keys, button}, std::pair{first, button},
                                   std::pair{first, std::optional<int>()}}) {
    said = "PRESS " + KeyWords::either(named, pad) + " TO PLAY ON";
    if (text.width(said) + 2 * kLineMargin <= kMostWidth) {
      break;
    }
  }
  return said;
}

sf::Image PauseScreen::sign(const sf::Image& tablet, const PixelText& text,
                            const std::string& line) {
  const int width =
      std::min(kMostWidth, std::max(kTabletWidth, text.width(line) + 2 * kLineMargin));
  const int height = static_cast<int>(tablet.getSize().y);
  // Ink 151 wide needs a sign of 171, so 51 columns are added: 25 left and 26 right, the odd one
  // going right. The tablet's columns 0-19 stay, 20-99 land at 45-124 and 100-119 at 151-170, with
  // the repeated columns filling the gaps.
  const int extra = width - kTabletWidth;
  const int leftExtra = extra / 2;
  sf::Image result;
  result.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
  const auto copy = [&](int from, int to, int columns) {
    result.copy(tablet, static_cast<unsigned>(to), 0, sf::IntRect(from, 0, columns, height));
  };
  copy(0, 0, kLeftStretch);
  for (int x = 0; x < leftExtra; ++x) {
    copy(kLeftStretch, kLeftStretch + x, 1);
  }
  copy(kLeftStretch, kLeftStretch + leftExtra, kRightStretch - kLeftStretch);
  for (int x = 0; x < extra - leftExtra; ++x) {
    copy(kRightStretch, kRightStretch + leftExtra + x, 1);
  }
  copy(kRightStretch, kRightStretch + extra, kTabletWidth - kRightStretch);
  text.write(result, (width - text.width(line)) / 2, kLineTop, line, PixelText::kSign);
  return result;
}
