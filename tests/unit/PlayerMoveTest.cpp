// The hero's own stage, its moves: the jump and its one boost, crouching, and the arrows
// against each other and against walls. The hero is stage one's, set up by the stage's
// load, and steps with scripted keys in small rooms of these tests.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeroSteps.h"
#include "TestSupport.h"

namespace {

class PlayerJump : public ::testing::Test {};
class PlayerCrouch : public ::testing::Test {};
class PlayerWalk : public ::testing::Test {};

}  // namespace

TEST_F(PlayerJump, SpeedAfterTheJumpTick) {
  // -4 from rest, -4.5 when last tick was walking, then one gravity step on the same tick.
  struct Case {
    const char* name;
    int walkTicks;
    KeyState jumpKeys;
    float vy;
  };
  const Case cases[] = {
      {"from rest", 0, keysOf({S}), -3.75f},
      {"walking", 6, keysOf({S, Right}), -4.25f},
      {"walking, arrow let go on the jump tick", 6, keysOf({S}), -4.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    standAt(stage, 64.0f);
    stage.heroSteps(c.walkTicks, {Right});
    stage.heroStep(c.jumpKeys);
    EXPECT_FALSE(stage.hero.onGround);
    EXPECT_TRUE(stage.hero.jumpLatch);
    EXPECT_EQ(stage.hero.vy, c.vy);
    EXPECT_EQ(stage.hero.y, 191.75f + c.vy);
  }
}

TEST_F(PlayerJump, OneBoostWhenTheRisePassesMinusTwo) {
  struct Case {
    const char* name;
    bool walking;
    int sUpFrom;  // S is held from the jump tick on, but up on ticks sUpFrom to sUpTo
    int sUpTo;
    int boostTick;  // 0: none
  };
  const Case cases[] = {
      {"from rest, S held", false, 0, 0, 9},
      {"walking, S held", true, 0, 0, 11},
      {"from rest, S let go just before", false, 9, 99, 0},
      {"walking, S let go just before", true, 11, 99, 0},
      // Letting go in the air frees nothing: the second pass through -2.0 (tick 12) is
      // not boosted.
      {"from rest, S pressed again after the boost", false, 10, 11, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    standAt(stage, 64.0f);
    if (c.walking) {
      stage.heroSteps(6, {Right});
    }
    std::vector<int> changes;  // airborne ticks whose vy is not last tick's plus gravity
    for (int tick = 1; tick <= 80; ++tick) {
      KeyState keys;
      if (tick < c.sUpFrom || tick > c.sUpTo) {
        keys.set(S);
      }
      if (c.walking) {
        keys.set(Right);
      }
      const float before = stage.hero.vy;
      stage.heroStep(keys);
      if (stage.hero.onGround) {
        break;
      }
      if (tick > 1 && stage.hero.vy != before + 0.25f) {
        changes.push_back(tick);
        EXPECT_EQ(before, -2.0f);
        EXPECT_EQ(stage.hero.vy, -2.75f);  // -3.0, then gravity
        EXPECT_TRUE(stage.hero.jumpBoosted);
      }
    }
    ASSERT_TRUE(stage.hero.onGround);
    // The boosted rise passes -2.0 a second time without a second boost.
    EXPECT_EQ(changes, c.boostTick ? std::vector<int>{c.boostTick} : std::vector<int>{});
  }
}

TEST_F(PlayerJump, HoldingSThroughALandingGivesNoSecondJump) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  int takeOffs = 0;
  for (int tick = 0; tick < 70; ++tick) {
    const bool wasDown = stage.hero.y == 192.0f;
    stage.heroStep({S});
    if (wasDown && stage.hero.y < 192.0f) {
      ++takeOffs;
    }
  }
  EXPECT_EQ(takeOffs, 1);
  EXPECT_TRUE(stage.hero.onGround);
  EXPECT_EQ(stage.hero.y, 192.0f);
  EXPECT_TRUE(stage.hero.jumpLatch);

  stage.heroStep();
  EXPECT_FALSE(stage.hero.jumpLatch);
  EXPECT_FALSE(stage.hero.jumpBoosted);
  stage.heroStep({S});
  EXPECT_LT(stage.hero.y, 192.0f);
}

TEST_F(PlayerCrouch, DownOnTheGroundShowsTheCrouchFromTheNextTick) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  stage.heroStep({Down});
  EXPECT_TRUE(stage.hero.crouching);
  EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
  stage.heroStep({Down});
  EXPECT_EQ(stage.hero.action, Player::kCrouch);
  EXPECT_EQ(shownColumn(stage.hero), kCrouchColumn);
  stage.heroStep();
  EXPECT_FALSE(stage.hero.crouching);
}

TEST_F(PlayerCrouch, ArrowsOnlyTurnACrouchedHero) {
  LoadedStage stage(floorRoom().columns);
  crouchAt(stage, 96.0f);
  struct Step {
    KeyState keys;
    bool facingRight;
  };
  const Step steps[] = {
      {keysOf({Down, Left}), false}, {keysOf({Down, Left, Right}), false},
      {keysOf({Down, Right}), true}, {keysOf({Down, Left, Right}), true},
      {keysOf({Down}), true},
  };
  for (const Step& s : steps) {
    stage.heroStep(s.keys);
    EXPECT_EQ(stage.hero.facingRight, s.facingRight);
    EXPECT_TRUE(stage.hero.crouching);
    EXPECT_FALSE(stage.hero.walking);
    EXPECT_EQ(stage.hero.vx, 0.0f);
    EXPECT_EQ(stage.hero.x, 96.0f);
    EXPECT_EQ(shownColumn(stage.hero), kCrouchColumn);
  }
}

TEST_F(PlayerCrouch, NoJumpWhileCrouched) {
  LoadedStage stage(floorRoom().columns);
  crouchAt(stage, 96.0f);
  stage.heroSteps(3, {Down, S});
  EXPECT_TRUE(stage.hero.onGround);
  EXPECT_EQ(stage.hero.y, 192.0f);
  EXPECT_FALSE(stage.hero.jumpLatch);
}

TEST_F(PlayerCrouch, DownHeldInTheAirCrouchesOnlyOnceLanded) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  stage.heroStep({S});
  int airborne = 0;
  while (!stage.hero.onGround && airborne < 80) {
    stage.heroStep({Down});
    ++airborne;
    EXPECT_FALSE(stage.hero.crouching);  // also on the landing tick, which began in the air
  }
  ASSERT_TRUE(stage.hero.onGround);
  stage.heroStep({Down});
  EXPECT_TRUE(stage.hero.crouching);
  EXPECT_EQ(stage.hero.action, Player::kStand);
  stage.heroStep({Down});
  EXPECT_EQ(stage.hero.action, Player::kCrouch);
}

TEST_F(PlayerWalk, BothArrowsOnTheGroundStopTheDrive) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 40.0f);
  stage.heroSteps(20, {Right});
  ASSERT_GE(stage.hero.vx, 1.5f);
  int ticks = 0;
  while (stage.hero.vx != 0.0f && ticks < 30) {
    stage.heroStep({Left, Right});
    ++ticks;
    EXPECT_FALSE(stage.hero.walking);
    EXPECT_TRUE(stage.hero.facingRight);
    // The walk row while the hero slides: the pose is chosen before this tick's friction.
    EXPECT_EQ(stage.hero.action, Player::kWalk);
  }
  EXPECT_EQ(stage.hero.vx, 0.0f);
  EXPECT_GT(ticks, 10);
  const float x = stage.hero.x;
  stage.heroStep({Left, Right});
  EXPECT_EQ(stage.hero.action, Player::kStand);
  EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
  stage.heroSteps(3, {Left, Right});
  EXPECT_EQ(stage.hero.x, x);
}

TEST_F(PlayerWalk, BothArrowsInTheAirKeepTheDrive) {
  struct Case {
    const char* name;
    KeyState keys;
    bool drives;
  };
  const Case cases[] = {
      {"both arrows", keysOf({Left, Right}), true},
      {"no arrow", KeyState(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    standAt(stage, 40.0f);
    stage.heroSteps(3, {Right});
    stage.heroStep({S, Right});
    for (int tick = 0; tick < 4; ++tick) {
      const float before = stage.hero.vx;
      stage.heroStep(c.keys);
      ASSERT_FALSE(stage.hero.onGround);
      EXPECT_EQ(stage.hero.walking, c.drives);
      if (c.drives) {
        EXPECT_GT(stage.hero.vx, before);
      } else {
        EXPECT_EQ(stage.hero.vx, before);
      }
    }
  }
}

TEST_F(PlayerWalk, ArrowIntoAWallStandsTheHeroStill) {
  struct Case {
    const char* name;
    int wallColumn;
    float start;
    Key arrow;
    float stopLow;
    float stopHigh;
  };
  // The side probes stop the hero once x + 8 (right) or x - 8 (left) is in the wall.
  const Case cases[] = {
      {"Right into a wall on the right", 8, 100.0f, Right, 120.0f, 121.5f},
      {"Left into a wall on the left", 6, 140.0f, Left, 118.5f, 120.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallRoom room(c.wallColumn);
    LoadedStage stage(room.columns);
    standAt(stage, c.start);
    stage.heroSteps(40, {c.arrow});
    EXPECT_EQ(c.arrow == Right ? stage.hero.blockedRight : stage.hero.blockedLeft, true);
    EXPECT_EQ(stage.hero.facingRight, c.arrow == Right);
    EXPECT_FALSE(stage.hero.walking);
    EXPECT_EQ(stage.hero.vx, 0.0f);
    EXPECT_EQ(stage.hero.action, Player::kStand);
    EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
    const float x = stage.hero.x;
    EXPECT_GE(x, c.stopLow);
    EXPECT_LT(x, c.stopHigh);
    stage.heroSteps(5, {c.arrow});
    EXPECT_EQ(stage.hero.x, x);
  }
}
