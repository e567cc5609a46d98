#include "overlay/Notices.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <vector>

#include "overlay/PixelText.h"
#include "shell/World.h"

namespace {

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
  if (shown.size() == kMost) {
    shown.pop_front();
  }
  const std::vector<std::string> lines =
      text.wrapped(saying, World::kWidth - 2 * kInset, kMostLines);
  shown.push_back({text.picture(lines, PixelText::kNotice), {}, {}, false});
  undrawn = true;
}

bool Notices::changed(Clock::time_point now) const {
  const auto over = [now](const Notice& notice) {
    return notice.until != Clock::time_point() && notice.until <= now;
  };
  return undrawn || (!shown.empty() && over(shown.front()));
}

std::size_t Notices::count(Clock::time_point now) {
  for (Notice& notice : shown) {
    if (notice.until == Clock::time_point()) {
      notice.until = now + kShownFor;
    }
  }
  while (!shown.empty() && shown.front().until <= now) {
    shown.pop_front();
  }
  // Each lasts as long, so the oldest goes first.
  return shown.size();
}

void Notices::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                   Clock::time_point now) {
  undrawn = false;
  if (count(now) == 0) {
    return;
  }
  float top = kInset - 1;
  for (Notice& notice : shown) {
    if (!notice.made) {
      // Once: a picture the texture refuses would otherwise be tried, and said, each frame.
      notice.made = true;
      notice.texture.loadFromImage(notice.picture);
    }
    drawAt(target, picture, notice.texture, kInset - 1, top);
    top += static_cast<float>(notice.picture.getSize().y) + 1;
  }
}

void TitlePrompt::follow(bool title, bool titleInView, Clock::time_point now) {
  if (!title || !onTitle) {
    since = now;
    inView = false;
  }
  onTitle = title;
  inView = title && (inView || titleInView);
}

void TitlePrompt::keyPressed(Clock::time_point now) {
  since = now;
}

bool TitlePrompt::due(Clock::time_point now) const {
  return onTitle && inView && now - since >= kAfter;
}

void TitlePrompt::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                       const std::string& saying) {
  if (!due() || !text.loaded()) {
    return;
  }
  if (saying != shownSaying || texture.getSize().x == 0) {
    shownSaying = saying;
    texture.loadFromImage(text.picture({saying}, PixelText::kPrompt));
  }
  const sf::Vector2u size = texture.getSize();
  const float left = std::floor((World::kWidth - static_cast<float>(size.x)) / 2);
  const float top = static_cast<float>(World::kHeight - kInset - PixelText::kGlyphHeight - 1);
  drawAt(target, picture, texture, left, top);
}

void Caption::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                   const std::string& saying) {
  drawnSaying = saying;
  if (saying.empty() || !text.loaded()) {
    return;
  }
  if (saying != madeSaying) {
    madeSaying = saying;
    const std::vector<std::string> lines = text.wrapped(saying, World::kWidth - 2 * kInset, 1);
    texture.loadFromImage(text.picture(lines, PixelText::kNotice));
  }
  const float top = static_cast<float>(World::kHeight - kInset - PixelText::kGlyphHeight - 1);
  drawAt(target, picture, texture, kInset - 1, top);
}
