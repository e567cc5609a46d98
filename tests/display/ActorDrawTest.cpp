// The shared half of every actor tick (moveAndDraw), its drawing: the animation rhythm and
// the mirrored sprite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestSupport.h"

// Places an enemy and then the hero, turns each left and back right, and compares where its sprite
// is drawn after every tick with the rectangle from the first tick.
TEST(ActorDraw, MirroredSpriteCoversTheSameCells) {
  // x 100.5 puts the sprite's left edge on a half pixel: rounded away from zero.
  struct Case {
    const char* name;
    bool hero;
    float left;
    // A scale of -1 draws leftwards from the position, so the position moves right by the width:
    // 93 + 16 = 109 for the enemy, 77 + 48 = 125 for the hero.
    float mirroredPosition;
    float top;
  };
  const Case cases[] = {
      {"16 by 16 enemy", false, 93.0f, 109.0f, 176.0f},
      {"48 by 32 hero, drawn one pixel low", true, 77.0f, 125.0f, 161.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.body(c.hero), 100.5f, 192.0f, true);
    const float width = static_cast<float>(a.width);

    stage.move(a);
    EXPECT_EQ(a.sprite.getScale().x, 1.0f);
    EXPECT_EQ(a.flipOffset, 0);
    EXPECT_EQ(a.sprite.getPosition(), sf::Vector2f(c.left, c.top));
    const sf::FloatRect drawn = a.sprite.getGlobalBounds();
    EXPECT_EQ(drawn.left, c.left);
    EXPECT_EQ(drawn.width, width);

    a.facingRight = false;
    // Three ticks, because an offset added again on each tick would still look right after the
    // first.
    for (int tick = 0; tick < 3; ++tick) {
      stage.move(a);
      EXPECT_FALSE(a.drawnFacingRight);
      EXPECT_EQ(a.sprite.getScale().x, -1.0f);
      EXPECT_EQ(a.flipOffset, a.width);
      EXPECT_EQ(a.sprite.getPosition(), sf::Vector2f(c.mirroredPosition, c.top));
      EXPECT_EQ(a.sprite.getGlobalBounds(), drawn);
    }

    a.facingRight = true;
    stage.move(a);
    EXPECT_TRUE(a.drawnFacingRight);
    EXPECT_EQ(a.sprite.getScale().x, 1.0f);
    EXPECT_EQ(a.flipOffset, 0);
    EXPECT_EQ(a.sprite.getGlobalBounds(), drawn);
  }
}

TEST(ActorAnimation, EachFrameShowsForItsDelayPlusOneTicks) {
  struct Case {
    const char* name;
    // First column, frame count, delay.
    AnimEntry row;
    int ticksPerFrame;
  };
  const Case cases[] = {
      {"three frames, delay 0 meaning 4", {0, 3, 0}, 5},
      {"two frames, delay 8", {2, 2, 8}, 9},
      {"one frame", {4, 1, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 120.0f, 192.0f, true);
    // Three full rounds, so the wrap to frame 0 is checked too: 3 * 3 * 5 = 45 ticks for the first
    // case.
    for (int tick = 0; tick < 3 * c.row.frameCount * c.ticksPerFrame; ++tick) {
      SCOPED_TRACE(tick + 1);
      stage.move(a, c.row);
      // With five ticks a frame and three frames, tick 14 still shows frame 2 and tick 15 is back
      // on frame 0.
      const int frame = (tick / c.ticksPerFrame) % c.row.frameCount;
      ASSERT_EQ(a.frame, frame);
      // The frame counts from the row's first column, so frame 1 of {2, 2, 8} is cut at x = (2 +
      // 1) * 16 = 48.
      EXPECT_EQ(a.sprite.getTextureRect(),
                sf::IntRect((c.row.firstColumn + frame) * 16, 0, 16, 16));
    }
  }
}

TEST(ActorAnimation, ChangingTheRowRestartsItOnTheSameTick) {
  // Seven ticks into {0, 3, 0} the walk is on frame 1; then the row in play changes.
  struct Case {
    const char* name;
    AnimEntry row;
    int sheetRow;
    bool restarts;
  };
  // Frame 1 exists in each row with more than one frame here, even {0, 2, 0}, so a return to frame
  // 0 comes from the change itself and not from running out of frames.
  const Case cases[] = {
      {"another first column", {3, 3, 0}, 0, true},
      {"another frame count", {0, 2, 0}, 0, true},
      {"another sheet row", {0, 3, 0}, 1, true},
      {"only another delay", {0, 3, 8}, 0, false},
  };
  const AnimEntry walk = {0, 3, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 120.0f, 192.0f, true);
    for (int tick = 0; tick < 7; ++tick) {
      stage.move(a, walk);
    }
    ASSERT_EQ(a.frame, 1);

    // Set before the move, so that the same tick sees the new sheet row.
    a.sheetRow = c.sheetRow;
    stage.move(a, c.row);
    // A new delay alone keeps the frame; the five-tick count below would not fit its delay of 8.
    if (!c.restarts) {
      EXPECT_EQ(a.frame, 1);
      continue;
    }
    // Every row that restarts has a delay of 0, which stands for 4: five ticks a frame.
    for (int tick = 1; tick <= 5; ++tick) {
      SCOPED_TRACE(tick);
      EXPECT_EQ(a.frame, 0);
      EXPECT_EQ(a.sprite.getTextureRect(),
                sf::IntRect(c.row.firstColumn * 16, c.sheetRow * 16, 16, 16));
      // The move that changed the row was the first of frame 0's five ticks, so the fifth move
      // here brings frame 1.
      stage.move(a, c.row);
    }
    EXPECT_EQ(a.frame, 1);
  }
}
