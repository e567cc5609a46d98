/*
 * Times a wait on the title screen and, once it is over, draws one centred line at the picture's
 * foot. Each turn's state restarts or keeps the wait, and a key press restarts it without
 * forgetting that the title was in view.
 */
#include "overlay/TitlePrompt.h"

#include <cmath>

#include "overlay/PixelText.h"
#include "overlay/WorldSprite.h"
#include "shell/World.h"

void TitlePrompt::follow(bool title, bool titleInView, Clock::time_point now) {
  // This compares with the last turn's state, so onTitle must be updated only afterwards.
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
  // The wait runs from entry or the last key, not from the title coming into view: entered at 0 s,
  // in view at 3 s and a key at 5 s make it due at 13 s.
  return onTitle && inView && now - since >= kAfter;
}

void TitlePrompt::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                       const std::string& saying, Clock::time_point now) {
  if (!due(now) || !text.loaded()) {
    return;
  }
  if (saying != shownSaying || texture.getSize().x == 0) {
    shownSaying = saying;
    texture.loadFromImage(text.picture({saying}, PixelText::kPrompt));
  }
  const sf::Vector2u size = texture.getSize();
  const float left = std::floor((World::kWidth - static_cast<float>(size.x)) / 2);
  const float top = static_cast<float>(World::kHeight - kInset - PixelText::kGlyphHeight - 1);
  drawInWorld(target, picture, texture, left, top);
}
