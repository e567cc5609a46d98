// The hero's own stage: the jump and its one boost, crouching, the three kinds of thrust,
// the knock-back off walls, the arrows against each other and against walls, and the
// sword box. The hero is stage one's, set up by the stage's load, and steps with scripted
// keys in small rooms of these tests.

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "levels/Level1.h"

namespace {

using Key = sf::Keyboard::Key;
constexpr Key A = sf::Keyboard::A;
constexpr Key S = sf::Keyboard::S;
constexpr Key Left = sf::Keyboard::Left;
constexpr Key Right = sf::Keyboard::Right;
constexpr Key Down = sf::Keyboard::Down;

// Sheet columns of the hero's rows.
constexpr int kStandColumn = 5;
constexpr int kCrouchColumn = 9;
constexpr int kThrustColumn = 6;
constexpr int kBladeColumn = 7;
constexpr int kCrouchThrustColumn = 10;

// The floor room with a wall in one column (-1 for none) beside a standing hero's body:
// in row 10, at the upright sword's height, and row 11, at the crouched sword's.
struct WallRoom : FloorRoom {
  explicit WallRoom(int column, bool upper = true, bool lower = true) {
    if (column >= 0) {
      cells[column][10] = upper ? 1 : 0;
      cells[column][11] = lower ? 1 : 0;
    }
  }
};

// Puts the hero on the floor at x and lets it settle on the standing row.
void standAt(LoadedStage& stage, float x) {
  stage.hero.x = x;
  stage.hero.y = 192.0f;
  stage.heroSteps(2);
}
// ...then crouches: the crouching row is in play from the second tick.
void crouchAt(LoadedStage& stage, float x) {
  standAt(stage, x);
  stage.heroSteps(2, {Down});
}

int shownColumn(const Player& hero) {
  return hero.sprite.getTextureRect().left / hero.width;
}

class PlayerTest : public ::testing::Test {};
class PlayerJump : public PlayerTest {};
class PlayerCrouch : public PlayerTest {};
class PlayerThrust : public PlayerTest {};
class PlayerWalk : public PlayerTest {};
class PlayerSword : public PlayerTest {};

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

TEST_F(PlayerThrust, UprightThrustShowsTheBladeFromTheSeventhTick) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    stage.heroStep(tick == 1 ? keysOf({A}) : KeyState());
    EXPECT_EQ(stage.hero.action, Player::kThrust);
    EXPECT_EQ(shownColumn(stage.hero), tick <= 6 ? kThrustColumn : kBladeColumn);
    EXPECT_EQ(stage.hero.attacking, tick < 15);
  }
  stage.heroStep();
  EXPECT_EQ(shownColumn(stage.hero), kStandColumn);
}

TEST_F(PlayerThrust, LengthOfEachKindOfThrust) {
  struct Case {
    const char* name;
    bool crouched;
    bool inAir;
    bool aHeld;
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
      stage.heroStep({S});
    }
    int lastTick = 0;
    for (int tick = 1; tick <= 40 && lastTick == 0; ++tick) {
      KeyState keys;
      if (c.aHeld || tick == 1) {
        keys.set(A);
      }
      if (c.crouched) {
        keys.set(Down);
      }
      stage.heroStep(keys);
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

  // The next thrust, tapped, is a normal one again.
  stage.heroStep();
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    stage.heroStep(tick == 1 ? keysOf({A}) : KeyState());
    EXPECT_EQ(shownColumn(stage.hero), tick <= 6 ? kThrustColumn : kBladeColumn);
    EXPECT_EQ(stage.hero.attacking, tick < 15);
  }
}

TEST_F(PlayerThrust, PressingAgainDuringAThrustDoesNotRestartIt) {
  LoadedStage stage(floorRoom().columns);
  standAt(stage, 96.0f);
  stage.heroStep({A});
  stage.heroStep();
  stage.heroStep({A});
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
    const float speed = stage.hero.vx;
    const float x = stage.hero.x;
    ASSERT_GE(speed, 1.5f);
    stage.heroStep({A, Right});
    ASSERT_TRUE(stage.hero.attacking);
    if (inAir) {
      EXPECT_EQ(stage.hero.vx, speed);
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
    EXPECT_EQ(stage.hero.facingRight, crouched);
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
    bool upper;
    bool lower;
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
        EXPECT_EQ(stage.hero.x, before + stage.hero.vx);
      }
    }
    // After the thrust friction slows the slide to a stop.
    float speed = std::fabs(stage.hero.vx);
    for (int tick = 0; tick < 20; ++tick) {
      stage.heroStep();
      EXPECT_LE(std::fabs(stage.hero.vx), speed);
      speed = std::fabs(stage.hero.vx);
    }
    EXPECT_EQ(stage.hero.vx, 0.0f);
    if (c.firstPush != 0) {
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
    stage.heroSteps(16, c.crouched ? keysOf({A, Down}) : keysOf({A}));
    EXPECT_EQ(stage.hero.vx, 0.0f);
    EXPECT_EQ(stage.hero.x, c.x);
  }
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
    stage.hero.onGround = c.grounded;
    stage.hero.facingRight = c.facingRight;
    stage.heroStep(c.crouched ? keysOf({Down}) : KeyState());
    EXPECT_EQ(stage.hero.crouching, c.crouched);
    EXPECT_EQ(stage.hero.swordLeft, c.left);
    EXPECT_EQ(stage.hero.swordRight, c.right);
    EXPECT_EQ(stage.hero.swordTop, c.top);
    EXPECT_EQ(stage.hero.swordBottom, c.bottom);
  }
}
