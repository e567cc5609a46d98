// The hero's sword: the three kinds of thrust, the knock-back off walls and the sword box.
// The hero is stage one's, set up by the stage's load, and steps with scripted keys in
// small rooms of these tests.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeroSteps.h"
#include "TestSupport.h"

namespace {

// The fixtures hold no state. Each case builds its own LoadedStage, so no speed, latch or posture
// carries over from one case to the next.
class PlayerThrust : public ::testing::Test {};
class PlayerSword : public ::testing::Test {};

}  // namespace

// Ticks count from the press of A as tick 1: the thrust column shows on ticks 1 to 6, the blade on
// 7 to 15.
TEST_F(PlayerThrust, UprightThrustShowsTheBladeFromTheSeventhTick) {
  struct Case {
    const char* name;
    void (*before)(LoadedStage&);
  };
  const Case cases[] = {
      {"from standing", [](LoadedStage&) {}},
      // A stretched thrust (31 ticks), A held 20 ticks more, then seen up: the next tapped
      // thrust is a normal one again.
      {"after a stretched thrust",
       [](LoadedStage& stage) {
         stage.heroSteps(51, {A});
         // One tick with no keys lets A be seen up; while A stays held, no new thrust starts.
         stage.heroStep();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    standAt(stage, 96.0f);
    c.before(stage);
    for (int tick = 1; tick <= 15; ++tick) {
      SCOPED_TRACE(tick);
      stage.heroStep(tick == 1 ? keysOf({A}) : KeyState());
      EXPECT_EQ(stage.hero.action, Player::kThrust);
      EXPECT_EQ(shownColumn(stage.hero), tick <= 6 ? kThrustColumn : kBladeColumn);
      // The flag drops on tick 15 while the thrust pose still shows; the standing pose returns on
      // tick 16.
      EXPECT_EQ(stage.hero.attacking, tick < 15);
    }
    stage.heroStep();
    EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
  }
}

TEST_F(PlayerThrust, LengthOfEachKindOfThrust) {
  struct Case {
    const char* name;
    bool crouched;
    bool inAir;
    bool aHeld;
    // The first tick that ends with attacking false, the press of A being tick 1.
    int lastTick;
  };
  const Case cases[] = {
      {"upright, A tapped", false, false, false, 15},
      {"upright on the ground, A held: stretched", false, false, true, 31},
      {"upright in the air, A held", false, true, true, 15},
      {"crouched, A held", true, false, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    if (c.crouched) {
      crouchAt(stage, 96.0f);
    } else {
      standAt(stage, 96.0f);
    }
    if (c.inAir) {
      // The jump takes a tick of its own before the count starts, since S pressed together with A
      // gives no jump.
      stage.heroStep({S});
    }
    int lastTick = 0;
    // A lastTick of 0 means the thrust is still running. The limit of 40 leaves room for the
    // longest, 31 ticks; a thrust that never ended would leave 0 and fail the comparison below.
    for (int tick = 1; tick <= 40 && lastTick == 0; ++tick) {
      KeyState keys;
      if (c.aHeld || tick == 1) {
        keys.set(A);
      }
      if (c.crouched) {
        keys.set(Down);
      }
      stage.heroStep(keys);
      // Guards the air case: had the hero landed before tick 15, the row would no longer measure a
      // thrust made wholly in the air.
      if (tick == 15) {
        EXPECT_EQ(stage.hero.onGround, !c.inAir);
      }
      if (!stage.hero.attacking) {
        lastTick = tick;
      }
    }
    EXPECT_EQ(lastTick, c.lastTick);
  }
}

TEST_F(PlayerThrust, StretchHoldsTheFirstFrameAndHeldAGivesOneThrust) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  for (int tick = 1; tick <= 31; ++tick) {
    SCOPED_TRACE(tick);
    stage.heroStep({A});
    // The stretch adds 16 ticks to the usual 15, giving 31, and goes back to frame 0, so the blade
    // is drawn only on ticks 7 to 15.
    if (tick >= 16) {
      EXPECT_EQ(stage.hero.frame, 0);
      EXPECT_EQ(shownColumn(stage.hero), kThrustColumn);
    } else if (tick >= 7) {
      EXPECT_EQ(shownColumn(stage.hero), kBladeColumn);
    }
  }
  EXPECT_FALSE(stage.hero.attacking);

  // A still held: no new thrust until it has been seen up.
  for (int tick = 0; tick < 20; ++tick) {
    stage.heroStep({A});
    EXPECT_FALSE(stage.hero.attacking);
  }
  EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
  // The next thrust, tapped, is a row of UprightThrustShowsTheBladeFromTheSeventhTick.
}

TEST_F(PlayerThrust, PressingAgainDuringAThrustDoesNotRestartIt) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  stage.heroStep({A});
  stage.heroStep();
  stage.heroStep({A});
  // Three ticks have been stepped by now, the second press being the third. A thrust restarted
  // there would end later than tick 15.
  int lastTick = 3;
  while (stage.hero.attacking && lastTick < 40) {
    stage.heroStep();
    ++lastTick;
  }
  EXPECT_EQ(lastTick, 15);
}

TEST_F(PlayerThrust, StopsTheHeroOnTheGroundAndKeepsTheSpeedInTheAir) {
  for (const bool inAir : {false, true}) {
    SCOPED_TRACE(inAir ? "in the air" : "on the ground");
    LoadedStage stage(floorRoom().columns);
    standAt(stage, 40.0f);
    stage.heroSteps(20, {Right});
    if (inAir) {
      stage.heroStep({S, Right});
      stage.heroStep({Right});
    }
    // Taken right before the thrust tick, so that the checks below measure that one tick alone.
    const float speed = stage.hero.vx;
    const float x = stage.hero.x;
    // Without real speed beforehand, the stop on the ground would prove nothing.
    ASSERT_GE(speed, 1.5f);
    stage.heroStep({A, Right});
    ASSERT_TRUE(stage.hero.attacking);
    if (inAir) {
      EXPECT_EQ(stage.hero.vx, speed);
      // The move uses the unchanged speed, so neither friction nor the held arrow altered it on
      // this tick.
      EXPECT_EQ(stage.hero.x, x + speed);
    } else {
      EXPECT_EQ(stage.hero.vx, 0.0f);
      EXPECT_EQ(stage.hero.x, x);
      stage.heroSteps(5, {Right});  // the arrow cannot drive the hero during the thrust
      EXPECT_EQ(stage.hero.vx, 0.0f);
      EXPECT_EQ(stage.hero.x, x);
    }
  }
}

// The thrust wins over the jump, and S still held on the following ticks does not bring the jump
// in late.
TEST_F(PlayerThrust, NoJumpWhenAAndSArePressedTogether) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  stage.heroStep({A, S});
  EXPECT_TRUE(stage.hero.attacking);
  EXPECT_FALSE(stage.hero.jumpLatch);
  EXPECT_EQ(stage.hero.vy, 0.0f);
  EXPECT_EQ(stage.hero.y, 192.0f);
  for (int tick = 0; tick < 5; ++tick) {
    stage.heroStep({A, S});
    EXPECT_EQ(stage.hero.y, 192.0f);
  }
}

TEST_F(PlayerThrust, UprightThrustTurnsWithTheArrowsACrouchingOneDoesNot) {
  for (const bool crouched : {false, true}) {
    SCOPED_TRACE(crouched ? "crouched" : "upright");
    LoadedStage stage(floorRoom().columns);
    if (crouched) {
      crouchAt(stage, 96.0f);
      stage.heroStep({Down, A});
      stage.heroStep({Down, Left});
    } else {
      standAt(stage, 96.0f);
      stage.heroStep({A});
      stage.heroStep({Left});
    }
    ASSERT_TRUE(stage.hero.attacking);
    // The hero starts facing right, so only the upright one has turned. A crouched hero does turn
    // when it is not thrusting, so it is the thrust that locks it here.
    EXPECT_EQ(stage.hero.facingRight, crouched);
    // The box follows the turn within the same tick: from x 96 it starts at 96 + 16 = 112 facing
    // right and at 96 - 24 = 72 facing left.
    EXPECT_EQ(stage.hero.swordLeft, crouched ? 112 : 72);
    EXPECT_EQ(stage.hero.x, 96.0f);
    EXPECT_EQ(stage.hero.vx, 0.0f);
  }
}

TEST_F(PlayerThrust, CrouchingThrustOutlastsTheDownKey) {
  LoadedStage stage(floorRoom().columns);
  crouchAt(stage, 96.0f);
  stage.heroStep({Down, A});
  for (int tick = 2; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    stage.heroStep();
    // Down is up from tick 2, so the thrust alone keeps the crouch. It lasts through tick 15, on
    // which attacking drops, and ends on tick 16.
    EXPECT_TRUE(stage.hero.crouching);
    EXPECT_EQ(shownColumn(stage.hero), kCrouchThrustColumn);
    EXPECT_EQ(stage.hero.attacking, tick < 15);
  }
  stage.heroStep();
  EXPECT_FALSE(stage.hero.crouching);
}

TEST_F(PlayerThrust, BladeMeetingAWallPushesTheHeroAway) {
  // The sword cell is one column ahead of the hero's, in row 10 upright and row 11
  // crouched. The push comes on ticks after one that drew the blade frame: from tick 8
  // upright, from tick 1 crouched (the crouch row's frame 0 counts).
  struct Case {
    const char* name;
    int wallColumn;
    // upper is the block in row 10 and lower the one in row 11, so the two single-block rows show
    // that each posture looks at its own row only.
    bool upper;
    bool lower;
    // The hero starts touching the wall: 120 + 8 = 128 is the first pixel of column 8, and 119 - 8
    // = 111 the last of column 6.
    float x;
    bool facingRight;
    bool crouched;
    int firstPush;  // 0: none
  };
  const Case cases[] = {
      {"upright, wall ahead on the right", 8, true, true, 120.0f, true, false, 8},
      {"upright, wall ahead on the left", 6, true, true, 119.0f, false, false, 8},
      {"crouched, wall ahead on the right", 8, true, true, 120.0f, true, true, 1},
      {"crouched, wall ahead on the left", 6, true, true, 119.0f, false, true, 1},
      {"upright, block only below the blade", 8, false, true, 120.0f, true, false, 0},
      {"crouched, block only above the blade", 8, true, false, 120.0f, true, true, 0},
      {"no wall", -1, false, false, 120.0f, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallRoom room(c.wallColumn, c.upper, c.lower);
    LoadedStage stage(room.columns);
    stage.hero.facingRight = c.facingRight;
    if (c.crouched) {
      crouchAt(stage, c.x);
    } else {
      standAt(stage, c.x);
    }
    const float away = c.facingRight ? -1.0f : 1.0f;
    for (int tick = 1; tick <= 15; ++tick) {
      SCOPED_TRACE(tick);
      const float before = stage.hero.x;
      stage.heroStep(c.crouched ? keysOf({A, Down}) : keysOf({A}));
      if (c.firstPush == 0 || tick < c.firstPush) {
        EXPECT_EQ(stage.hero.vx, 0.0f);
        EXPECT_EQ(stage.hero.x, c.x);
      } else if (tick == c.firstPush) {
        EXPECT_EQ(stage.hero.vx, away * (1.5f - 0.1f));  // pushed at 1.5, less a tick's friction
        // The move comes after push and friction, so the first step is 1.4 pixels, not 1.5.
        EXPECT_EQ(stage.hero.x, before + stage.hero.vx);
      }
    }
    // After the thrust friction slows the slide to a stop.
    float speed = std::fabs(stage.hero.vx);
    for (int tick = 0; tick < 20; ++tick) {
      stage.heroStep();
      // Measured against the tick before, so a further push that sped the hero up again would fail
      // here.
      EXPECT_LE(std::fabs(stage.hero.vx), speed);
      speed = std::fabs(stage.hero.vx);
    }
    EXPECT_EQ(stage.hero.vx, 0.0f);
    if (c.firstPush != 0) {
      // Multiplying by away makes the distance positive on either side. One step of 1.4 is not
      // enough; the hero must really slide.
      EXPECT_GT(away * (stage.hero.x - c.x), 5.0f);
    }
  }
}

TEST_F(PlayerThrust, SwordCellOutsideTheGridIsOpen) {
  // A hero at the room's edge thrusting outwards, or high up, looks for its sword cell
  // outside the grid. Nothing there pushes it.
  const TightGrid grid(floorRoom());
  struct Case {
    const char* name;
    float x;
    // Used by the upright rows only, as crouchAt takes just an x. From y 16 the sword box would
    // start at 16 - 23 = -7, above the grid.
    float y;
    bool facingRight;
    bool crouched;
  };
  const Case cases[] = {
      {"at the left edge", 4.0f, 192.0f, false, false},
      {"at the left edge, crouched", 4.0f, 192.0f, false, true},
      {"at the right edge", 252.0f, 192.0f, true, false},
      {"at the right edge, crouched", 252.0f, 192.0f, true, true},
      {"under the top of the grid", 100.0f, 16.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(grid.columns);
    stage.hero.facingRight = c.facingRight;
    if (c.crouched) {
      crouchAt(stage, c.x);
    } else {
      stage.hero.x = c.x;
      stage.hero.y = c.y;
    }
    // Sixteen ticks go past tick 8, the first on which an upright blade can push.
    stage.heroSteps(16, c.crouched ? keysOf({A, Down}) : keysOf({A}));
    EXPECT_EQ(stage.hero.vx, 0.0f);
    EXPECT_EQ(stage.hero.x, c.x);
  }
}

// For x 100.75 facing right, 116.75 and 124.75 become 116 and 124. The row at 10.5 tells
// truncation from rounding down: -13.5 gives -13, not -14.
TEST_F(PlayerSword, BoxOnTheFacedSideForEachPosture) {
  // The outer 8 pixels of the 48-pixel cell on the faced side; 4 pixels tall, from y - 23
  // upright and from y - 13 crouched. Edges are truncated toward zero.
  struct Case {
    const char* name;
    float x;
    float y;
    bool grounded;
    bool facingRight;
    bool crouched;
    int left, right, top, bottom;
  };
  const Case cases[] = {
      {"right, upright", 100.75f, 192.0f, true, true, false, 116, 124, 169, 173},
      {"right, crouched", 100.75f, 192.0f, true, true, true, 116, 124, 179, 183},
      {"left, upright", 100.75f, 192.0f, true, false, false, 76, 84, 169, 173},
      {"left, crouched", 100.75f, 192.0f, true, false, true, 76, 84, 179, 183},
      {"left, past the room's left edge", 10.5f, 192.0f, true, false, false, -13, -5, 169, 173},
      {"right, in the air", 100.75f, 150.5f, false, true, false, 116, 124, 127, 131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    stage.hero.x = c.x;
    stage.hero.y = c.y;
    // Set by hand because Down crouches only a hero that begins the tick on the ground.
    stage.hero.onGround = c.grounded;
    stage.hero.facingRight = c.facingRight;
    // One step without A is enough: the box is kept up to date when no thrust is on, and it takes
    // the crouched height on the very tick Down is pressed.
    stage.heroStep(c.crouched ? keysOf({Down}) : KeyState());
    EXPECT_EQ(stage.hero.crouching, c.crouched);
    EXPECT_EQ(stage.hero.swordLeft, c.left);
    EXPECT_EQ(stage.hero.swordRight, c.right);
    EXPECT_EQ(stage.hero.swordTop, c.top);
    EXPECT_EQ(stage.hero.swordBottom, c.bottom);
  }
}
