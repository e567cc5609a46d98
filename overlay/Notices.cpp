/*
 * Keeps a short queue of text pictures, oldest in front, and paints them downwards from the
 * picture's top-left corner. Showing a notice only builds its image; the first drawing hands that
 * to a texture and starts its time.
 */
#include "overlay/Notices.h"

#include <vector>

#include "overlay/PixelText.h"
#include "overlay/WorldSprite.h"
#include "shell/World.h"

void Notices::show(const std::string& saying) {
  if (!enabled || !text.loaded()) {
    return;
  }
  if (shown.size() == kMost) {
    shown.pop_front();
  }
  const std::vector<std::string> lines =
      text.wrapped(saying, World::kWidth - 2 * kInset, kMostLines);
  shown.push_back({text.picture(lines, PixelText::kNotice), lines.size(), {}, {}, false});
  std::size_t inAll = 0;
  for (const Notice& notice : shown) {
    inAll += notice.lines;
  }
  // The newest notice survives this, having at most 4 lines against a limit of 8. With 4, 3 and 4
  // lines the sum is 11, so the first goes and 7 stay.
  while (inAll > kMostLinesInAll) {
    inAll -= shown.front().lines;
    shown.pop_front();
  }
  undrawn = true;
  ++changes;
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
  // The loop above has set each end time, so no waiting notice, whose epoch would count as past,
  // is dropped here.
  while (!shown.empty() && shown.front().until <= now) {
    shown.pop_front();
    ++changes;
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
    drawInWorld(target, picture, notice.texture, kInset - 1, top);
    // A one-line picture is 9 pixels high, so tops run 3, 13, 23: the same step of 10 as between
    // lines within a notice.
    top += static_cast<float>(notice.picture.getSize().y) + 1;
  }
}
