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

// Stage one's enemy, freshly loaded, stepping over the given columns (stage one's own
// room unless told otherwise).
struct Foe {
  explicit Foe(const std::vector<std::int32_t*>* room = nullptr) : e(stage.enemy) {
    stage.load(heroSheet, enemySheet);
    columns = room ? room : &stage.columns;
  }

  void step() { e.step(testTarget(), *columns); }
  void steps(int count) {
    for (int i = 0; i < count; ++i) {
      step();
    }
  }
  // Puts the enemy's feet on the floor room's floor at x; it lands on its first step.
  void standAt(float x) {
    e.x = x;
    e.y = 192.0f;
  }

  sf::Texture heroSheet;
  sf::Texture enemySheet;
  Level1 stage;
  const std::vector<std::int32_t*>* columns = nullptr;
  Enemy& e;
};

const std::vector<std::int32_t*>* floorColumns() {
  return &floorRoom().columns;
}

}  // namespace

TEST(EnemyAnimation, FirstFrameForFiveTicksSecondForTwentyOne) {
  Foe f(floorColumns());
  f.standAt(100.0f);
  for (int tick = 1; tick <= 4 * 26; ++tick) {
    SCOPED_TRACE(tick);
    f.step();
    const int frame = (tick - 1) % 26 < 5 ? 0 : 1;
    ASSERT_EQ(f.e.frame, frame);
    EXPECT_EQ(f.e.sprite.getTextureRect(), sf::IntRect(16 * frame, 0, 16, 16));
    // Never mirrored, whatever it does.
    EXPECT_TRUE(f.e.drawnFacingRight);
    EXPECT_EQ(f.e.flipOffset, 0);
    EXPECT_EQ(f.e.sprite.getScale().x, 1.0f);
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
    Foe f(floorColumns());
    f.standAt(100.0f);
    f.step();  // the row is in play from here on
    f.e.frame = c.frame;
    f.e.frameTimer = c.timer;
    f.step();
    EXPECT_EQ(f.e.frame, c.frame);
    EXPECT_EQ(f.e.frameTimer, c.after);
  }
}

TEST(EnemyHop, OnTheHundredAndFirstStepAndEveryHundredAndFirstAfter) {
  Foe f(floorColumns());
  f.standAt(40.0f);
  std::vector<int> hops;
  for (int tick = 1; tick <= 303; ++tick) {
    const float before = f.e.y;
    f.step();
    if (tick <= 100) {
      EXPECT_EQ(f.e.hopTimer, tick);
    }
    if (f.e.hopTimer == 0) {
      hops.push_back(tick);
      EXPECT_EQ(f.e.y, before - 0.25f - 1.75f);
    }
  }
  EXPECT_EQ(hops, (std::vector<int>{101, 202, 303}));
}

TEST(EnemyHop, FromFlatFloorItLandsOnTheSixteenthTickAfter) {
  Foe f(floorColumns());
  f.standAt(100.0f);
  f.steps(2);
  ASSERT_TRUE(f.e.onGround);
  ASSERT_EQ(f.e.frame, 0);
  const float x = f.e.x;
  f.e.hopTimer = f.e.hopInterval;

  f.step();
  EXPECT_FALSE(f.e.onGround);
  EXPECT_EQ(f.e.vy, -1.75f);
  EXPECT_EQ(f.e.y, 190.0f);
  // The creep speed of a grounded frame 0 survives a tick that finds no ground.
  EXPECT_EQ(f.e.vx, 0.25f);
  EXPECT_EQ(f.e.x, x + 0.25f);

  float highest = f.e.y;
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    const float before = f.e.x;
    f.step();
    EXPECT_FALSE(f.e.onGround);
    EXPECT_EQ(f.e.vx, 1.0f);
    EXPECT_EQ(f.e.x, before + 1.0f);
    highest = std::min(highest, f.e.y);
  }
  EXPECT_EQ(highest, 192.0f - 7.25f);
  f.step();
  EXPECT_TRUE(f.e.onGround);
  EXPECT_EQ(f.e.y, 192.0f);
  EXPECT_EQ(f.e.vy, 0.0f);
  EXPECT_EQ(f.e.vx, 1.0f - 0.1f);  // lands at its airborne speed, less a tick's friction
}

TEST(EnemyHop, DueInTheAirItReplacesTheFall) {
  const TileFixture open({});
  Foe f(&open.columns);
  f.e.x = 100.0f;
  f.e.y = 100.0f;
  f.e.vy = 3.0f;
  f.e.hopTimer = f.e.hopInterval;
  f.step();
  EXPECT_EQ(f.e.hopTimer, 0);
  EXPECT_EQ(f.e.vy, -1.75f);
  EXPECT_EQ(f.e.y, 100.0f - 0.25f - 1.75f);
}

TEST(EnemyPatrol, SpeedsFollowThePatrolDirectionAndTheSpriteStaysUnmirrored) {
  for (const bool movingLeft : {false, true}) {
    SCOPED_TRACE(movingLeft ? "moving left" : "moving right");
    const float s = movingLeft ? -1.0f : 1.0f;
    Foe f(floorColumns());
    f.e.movingLeft = movingLeft;
    f.standAt(100.0f);

    // Airborne last tick: 1.0 in the patrol direction, then friction on landing.
    f.step();
    EXPECT_TRUE(f.e.onGround);
    EXPECT_EQ(f.e.vx, s * (1.0f - 0.1f));
    // Grounded on frame 0: 0.25, which friction clears on the same tick.
    const float x = f.e.x;
    f.step();
    EXPECT_EQ(f.e.vx, 0.0f);
    EXPECT_EQ(f.e.x, x);
    // On a hop tick the 0.25 carries it, then 1.0 per airborne tick.
    f.e.hopTimer = f.e.hopInterval;
    f.step();
    EXPECT_EQ(f.e.vx, s * 0.25f);
    EXPECT_EQ(f.e.x, x + s * 0.25f);
    f.step();
    EXPECT_EQ(f.e.vx, s * 1.0f);
    EXPECT_EQ(f.e.x, x + s * 0.25f + s * 1.0f);

    EXPECT_TRUE(f.e.drawnFacingRight);
    EXPECT_EQ(f.e.flipOffset, 0);
    EXPECT_EQ(f.e.sprite.getScale().x, 1.0f);
    EXPECT_EQ(f.e.sprite.getPosition().x, std::round(f.e.x - 8.0f));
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
    Foe f(floorColumns());
    f.standAt(c.x);
    f.e.onGround = c.grounded;
    f.e.frame = c.frame;
    f.e.vx = 0.5f;
    f.step();  // lands or stays on the floor either way: friction follows
    EXPECT_TRUE(f.e.onGround);
    EXPECT_EQ(f.e.vx, c.vx);
  }
}

TEST(EnemyStage, FirstFallIsHeldAtThirtyTwoUntilTheFeetLeaveRowTwo) {
  // From (32, 32) the right side probe reaches the ceiling row while the feet are in row 2;
  // from row 3 the enemy drifts right one pixel per tick.
  Foe f;
  ASSERT_EQ(f.e.x, 32.0f);
  ASSERT_EQ(f.e.y, 32.0f);
  int heldTicks = 0;
  int driftTicks = 0;
  for (int tick = 1; f.e.y < 96.0f && tick < 60; ++tick) {
    SCOPED_TRACE(tick);
    const int feetRow = static_cast<int>(std::floor(f.e.y / 16.0f));
    const float x = f.e.x;
    f.step();
    EXPECT_FALSE(f.e.onGround);
    EXPECT_EQ(f.e.vy, std::min(0.25f * static_cast<float>(tick), 5.0f));
    if (feetRow == 2) {
      EXPECT_TRUE(f.e.blockedRight);
      EXPECT_EQ(f.e.x, 32.0f);
      ++heldTicks;
    } else {
      EXPECT_FALSE(f.e.blockedRight);
      EXPECT_EQ(f.e.x, x + 1.0f);
      ++driftTicks;
    }
  }
  EXPECT_GT(heldTicks, 0);
  EXPECT_GT(driftTicks, 0);
}
