/*
 * Draws one line of state at the picture's lower left, remaking its texture only for a new text.
 */
#include "overlay/WatchState.h"

#include <vector>

#include "overlay/PixelText.h"
#include "overlay/WorldSprite.h"
#include "shell/World.h"

void WatchState::draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
                      const std::string& saying) {
  // Noted before the early return, so that an empty text also counts as drawn and changed()
  // settles.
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
  drawInWorld(target, picture, texture, kInset - 1, top);
}
