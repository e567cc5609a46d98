// The window's notices drawn: what a picture at rest draws again on, and a text of any
// length kept within the world.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <string>

#include "GlyphSheets.h"
#include "overlay/Notices.h"
#include "shell/World.h"

namespace {

using namespace std::chrono_literals;
using Clock = Notices::Clock;

TEST(Notices, AChangeIsSeenOnceUntilDrawn) {
  // What a picture at rest draws again on: a notice come, a notice gone, and nothing else.
  Notices notices(blankText());
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(World::kWidth, World::kHeight));
  const GameWindow::Picture picture{1.0f, {0.0f, 0.0f}};
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(notices.changed(start));
  notices.show("VOLUME 90%");
  EXPECT_TRUE(notices.changed(start));
  notices.draw(target, picture, start);
  EXPECT_FALSE(notices.changed(start + 1999ms));
  EXPECT_TRUE(notices.changed(start + 2s));
  notices.draw(target, picture, start + 2s);
  EXPECT_FALSE(notices.changed(start + 60s));
}

TEST(Notices, ALongTextStaysWithinTheWorld) {
  // A pad named with 3,000 letters: a picture far wider than any texture may be.
  Notices notices(fiveWideText());
  notices.show("PAD " + std::string(3000, 'E') + " CONNECTED");
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(World::kWidth, World::kHeight));
  notices.draw(target, {1.0f, {0.0f, 0.0f}}, Clock::now());
  const sf::Image drawn = target.getTexture().copyToImage();
  // Wrapped onto every line a notice may have, each line as wide as the world allows, and
  // nothing cut at the world's edge.
  unsigned right = 0, bottom = 0;
  for (unsigned y = 0; y < World::kHeight; ++y) {
    for (unsigned x = 0; x < World::kWidth; ++x) {
      if (drawn.getPixel(x, y).a != 0) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_LT(right, World::kWidth - Notices::kInset);
  EXPECT_GT(right, World::kWidth - Notices::kInset - 12);
  EXPECT_GE(bottom, Notices::kInset + (Notices::kMostLines - 1) * PixelText::kLineStep);
}

}  // namespace
