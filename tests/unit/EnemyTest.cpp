// The enemy's own stage: the shortened first frame of its two-frame cycle, the hop on its
// count, the patrol speeds, and its first fall in stage one. The enemy is stage one's, set
// up by the stage's load.

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "TestSupport.h"
#include "levels/Level1.h"

namespace {

// Puts the enemy's feet on the floor room's floor at x; it lands on its first step.
void standAt(Enemy& enemy, float x) {
  enemy.x = x;
  enemy.y = 192.0f;
}

}  // namespace

TEST(EnemyAnimation, FirstFrameForFiveTicksSecondForTwentyOne) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage.enemy, 100.0f);
  for (int tick = 1; tick <= 4 * 26; ++tick) {
    SCOPED_TRACE(tick);
    stage.enemyStep();
    const int frame = (tick - 1) % 26 < 5 ? 0 : 1;
    ASSERT_EQ(stage.enemy.frame, frame);
    EXPECT_EQ(stage.enemy.sprite.getTextureRect(), sf::IntRect(16 * frame, 0, 16, 16));
    // Never mirrored, whatever it does.
    EXPECT_TRUE(stage.enemy.drawnFacingRight);
    EXPECT_EQ(stage.enemy.flipOffset, 0);
    EXPECT_EQ(stage.enemy.sprite.getScale().x, 1.0f);
  }
}

TEST(EnemyAnimation, OnlyAFullFirstFrameIsCutShort) {
  // The own stage cuts frame 0's timer from exactly 20 to 4; the animation then counts it
  // down as usual.
  struct Case {
    int frame;
    int timer;
    int after;
  };
  const Case cases[] = {{0, 20, 3}, {0, 19, 18}, {0, 21, 20}, {1, 20, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.frame << ", timer " << c.timer);
    LoadedStage stage(floorRoom().columns);
    standAt(stage.enemy, 100.0f);
    stage.enemyStep();  // the row is in play from here on
    stage.enemy.frame = c.frame;
    stage.enemy.frameTimer = c.timer;
    stage.enemyStep();
    EXPECT_EQ(stage.enemy.frame, c.frame);
    EXPECT_EQ(stage.enemy.frameTimer, c.after);
  }
}

TEST(EnemyHop, OnTheHundredAndFirstStepAndEveryHundredAndFirstAfter) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage.enemy, 40.0f);
  std::vector<int> hops;
  for (int tick = 1; tick <= 303; ++tick) {
    const float before = stage.enemy.y;
    stage.enemyStep();
    if (tick <= 100) {
      EXPECT_EQ(stage.enemy.hopTimer, tick);
    }
    if (stage.enemy.hopTimer == 0) {
      hops.push_back(tick);
      EXPECT_EQ(stage.enemy.y, before - 0.25f - 1.75f);
    }
  }
  EXPECT_EQ(hops, (std::vector<int>{101, 202, 303}));
}

TEST(EnemyHop, FromFlatFloorItLandsOnTheSixteenthTickAfter) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage.enemy, 100.0f);
  stage.enemySteps(2);
  ASSERT_TRUE(stage.enemy.onGround);
  ASSERT_EQ(stage.enemy.frame, 0);
  const float x = stage.enemy.x;
  stage.enemy.hopTimer = stage.enemy.hopInterval;

  stage.enemyStep();
  EXPECT_FALSE(stage.enemy.onGround);
  EXPECT_EQ(stage.enemy.vy, -1.75f);
  EXPECT_EQ(stage.enemy.y, 190.0f);
  // The creep speed of a grounded frame 0 survives a tick that finds no ground.
  EXPECT_EQ(stage.enemy.vx, 0.25f);
  EXPECT_EQ(stage.enemy.x, x + 0.25f);

  float highest = stage.enemy.y;
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    const float before = stage.enemy.x;
    stage.enemyStep();
    EXPECT_FALSE(stage.enemy.onGround);
    EXPECT_EQ(stage.enemy.vx, 1.0f);
    EXPECT_EQ(stage.enemy.x, before + 1.0f);
    highest = std::min(highest, stage.enemy.y);
  }
  EXPECT_EQ(highest, 192.0f - 7.25f);
  stage.enemyStep();
  EXPECT_TRUE(stage.enemy.onGround);
  EXPECT_EQ(stage.enemy.y, 192.0f);
  EXPECT_EQ(stage.enemy.vy, 0.0f);
  EXPECT_EQ(stage.enemy.vx, 1.0f - 0.1f);  // lands at its airborne speed, less a tick's friction
}

TEST(EnemyHop, DueInTheAirItReplacesTheFall) {
  const TileFixture open({});
  LoadedStage stage(open.columns);
  stage.enemy.x = 100.0f;
  stage.enemy.y = 100.0f;
  stage.enemy.vy = 3.0f;
  stage.enemy.hopTimer = stage.enemy.hopInterval;
  stage.enemyStep();
  EXPECT_EQ(stage.enemy.hopTimer, 0);
  EXPECT_EQ(stage.enemy.vy, -1.75f);
  EXPECT_EQ(stage.enemy.y, 100.0f - 0.25f - 1.75f);
}

TEST(EnemyPatrol, SpeedsFollowThePatrolDirectionAndTheSpriteStaysUnmirrored) {
  for (const bool movingLeft : {false, true}) {
    SCOPED_TRACE(movingLeft ? "moving left" : "moving right");
    const float s = movingLeft ? -1.0f : 1.0f;
    LoadedStage stage(floorRoom().columns);
    stage.enemy.movingLeft = movingLeft;
    standAt(stage.enemy, 100.0f);

    // Airborne last tick: 1.0 in the patrol direction, then friction on landing.
    stage.enemyStep();
    EXPECT_TRUE(stage.enemy.onGround);
    EXPECT_EQ(stage.enemy.vx, s * (1.0f - 0.1f));
    // Grounded on frame 0: 0.25, which friction clears on the same tick.
    const float x = stage.enemy.x;
    stage.enemyStep();
    EXPECT_EQ(stage.enemy.vx, 0.0f);
    EXPECT_EQ(stage.enemy.x, x);
    // On a hop tick the 0.25 carries it, then 1.0 per airborne tick.
    stage.enemy.hopTimer = stage.enemy.hopInterval;
    stage.enemyStep();
    EXPECT_EQ(stage.enemy.vx, s * 0.25f);
    EXPECT_EQ(stage.enemy.x, x + s * 0.25f);
    stage.enemyStep();
    EXPECT_EQ(stage.enemy.vx, s * 1.0f);
    EXPECT_EQ(stage.enemy.x, x + s * 0.25f + s * 1.0f);

    EXPECT_TRUE(stage.enemy.drawnFacingRight);
    EXPECT_EQ(stage.enemy.flipOffset, 0);
    EXPECT_EQ(stage.enemy.sprite.getScale().x, 1.0f);
    EXPECT_EQ(stage.enemy.sprite.getPosition().x, std::round(stage.enemy.x - 8.0f));
  }
}

TEST(EnemyPatrol, AtOrLeftOfSixteenAGroundedEnemyKeepsItsSpeed) {
  struct Case {
    const char* name;
    float x;
    bool grounded;
    int frame;
    float vx;  // after the step, from 0.5
  };
  const Case cases[] = {
      {"frame 0 at 16 on the ground", 16.0f, true, 0, 0.5f - 0.1f},
      {"frame 0 at 16 in the air", 16.0f, false, 0, 1.0f - 0.1f},
      {"frame 0 just right of 16 on the ground", 16.25f, true, 0, 0.0f},
      {"frame 1 on the ground", 100.0f, true, 1, 0.5f - 0.1f},
      {"frame 1 in the air", 100.0f, false, 1, 1.0f - 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    standAt(stage.enemy, c.x);
    stage.enemy.onGround = c.grounded;
    stage.enemy.frame = c.frame;
    stage.enemy.vx = 0.5f;
    stage.enemyStep();  // lands or stays on the floor either way: friction follows
    EXPECT_TRUE(stage.enemy.onGround);
    EXPECT_EQ(stage.enemy.vx, c.vx);
  }
}

TEST(EnemyStage, FirstFallIsHeldAtThirtyTwoUntilTheFeetLeaveRowTwo) {
  // From (32, 32) the right side probe reaches the ceiling row while the feet are in row 2,
  // that is up to tick 11, which starts at y 45.75; from tick 12, at y 48.5, the enemy
  // drifts right one pixel per tick. By tick 23 it has fallen to 99.5, at 5 a tick since
  // tick 20.
  LoadedStage stage;
  ASSERT_EQ(stage.enemy.x, 32.0f);
  ASSERT_EQ(stage.enemy.y, 32.0f);
  for (int tick = 1; tick <= 23; ++tick) {
    SCOPED_TRACE(tick);
    const float x = stage.enemy.x;
    stage.enemyStep();
    EXPECT_FALSE(stage.enemy.onGround);
    if (tick <= 11) {
      EXPECT_TRUE(stage.enemy.blockedRight);
      EXPECT_EQ(stage.enemy.x, 32.0f);
    } else {
      EXPECT_FALSE(stage.enemy.blockedRight);
      EXPECT_EQ(stage.enemy.x, x + 1.0f);
    }
  }
  EXPECT_EQ(stage.enemy.x, 44.0f);
  EXPECT_EQ(stage.enemy.y, 99.5f);
  EXPECT_EQ(stage.enemy.vy, 5.0f);
}
