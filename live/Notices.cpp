/*
 * Stacks short messages down from the top left of the world's picture and draws a prompt near the
 * bottom of the title screen once no key has come for a while. A notice becomes an image in show()
 * and a texture at its first draw. Its time starts at the first count() after show(), and draw()
 * calls count() itself, so expired notices go before anything is painted.
 */
#include "live/Notices.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <vector>

#include "live/PixelText.h"
#include "shell/World.h"

namespace {

// An empty text still gives one empty line, and a closing newline gives an empty last one: "a\n"
// becomes "a" and "".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// TEXTURE at world pixel (left, top) of the world's PICTURE on TARGET. The ring takes the
// texture's outer pixel, so the ink's corner lands at (left + 1, top + 1).
void drawAt(sf::RenderTarget& target, const GameWindow::Picture& picture,
            const sf::Texture& texture, float left, float top) {
  sf::Sprite sprite(texture);
  sprite.setScale(picture.scale, picture.scale);
  sprite.setPosition(picture.origin.x + left * picture.scale,
                     picture.origin.y + top * picture.scale);
  target.draw(sprite);
}

}  // namespace

void Notices::show(const std::string& saying) {
  if (!enabled || !text.loaded()) {
    return;
  }
  // When full, the oldest makes way even if its time is not up.
  if (shown.size() == kMost) {
    shown.pop_front();
  }
  shown.push_back({text.picture(linesOf(saying), PixelText::kNotice), {}, {}});
  ++changes;
}

std::size_t Notices::count(Clock::time_point now) {
  for (Notice& notice : shown) {
    // The default time marks a notice not counted before. Stamping it here keeps the deadlines in
    // order from front to back, which lets the loop below stop at the first one still running.
    if (notice.until == Clock::time_point()) {
      notice.until = now + kShownFor;
    }
  }
  while (!shown.empty() && shown.front().until <= now) {
    shown.pop_front();
    ++changes;
  }
  // Each lasts as long, so the oldest goes first.
  return shown.size();
}

void Notices::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                   Clock::time_point now) {
  if (count(now) == 0) {
    return;
  }
  // One pixel out, so that the ink rather than its ring starts at kInset.
  float top = kInset - 1;
  for (Notice& notice : shown) {
    if (notice.texture.getSize().x == 0) {
      notice.texture.loadFromImage(notice.picture);
    }
    drawAt(target, picture, notice.texture, kInset - 1, top);
    top += static_cast<float>(notice.picture.getSize().y) + 1;
  }
}

void TitlePrompt::follow(bool title, Clock::time_point now) {
  // Off the title `since` moves with each call, and it stops at the first call on it, so the wait
  // is measured from the title's arrival.
  if (!title || !onTitle) {
    since = now;
  }
  onTitle = title;
}

void TitlePrompt::keyPressed(Clock::time_point now) {
  since = now;
}

bool TitlePrompt::due(Clock::time_point now) const {
  return onTitle && now - since >= kAfter;
}

void TitlePrompt::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                       const std::string& saying, Clock::time_point now) {
  if (!due(now) || !text.loaded()) {
    return;
  }
  // The size test covers the first draw, when an empty saying would equal the empty shownSaying.
  if (saying != shownSaying || texture.getSize().x == 0) {
    shownSaying = saying;
    texture.loadFromImage(text.picture({saying}, PixelText::kPrompt));
  }
  const sf::Vector2u size = texture.getSize();
  // Floored to a whole world pixel: a picture 101 wide on a world of 256 gives 77.5, so 77.
  const float left = std::floor((World::kWidth - static_cast<float>(size.x)) / 2);
  const float top = static_cast<float>(World::kHeight - kInset - PixelText::kGlyphHeight - 1);
  drawAt(target, picture, texture, left, top);
}
