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

// Stage one's hero, freshly loaded, stepping over the given columns.
struct Hero {
  explicit Hero(const std::vector<std::int32_t*>& columns = floorRoom().columns)
      : columns(columns), p(stage.player) {
    stage.load(heroSheet, enemySheet);
  }

  // One tick with exactly these keys held.
  void tick(const std::vector<Key>& keys = {}) {
    KeyState held;
    for (Key key : keys) {
      held.set(key);
    }
    p.step(testTarget(), columns, held);
  }
  void ticks(int count, const std::vector<Key>& keys = {}) {
    for (int i = 0; i < count; ++i) {
      tick(keys);
    }
  }

  // Puts the hero on the floor at x and lets it settle on the standing row.
  void standAt(float x) {
    p.x = x;
    p.y = 192.0f;
    ticks(2);
  }
  // ...then crouches: the crouching row is in play from the second tick.
  void crouchAt(float x) {
    standAt(x);
    ticks(2, {Down});
  }

  int shownColumn() const { return p.sprite.getTextureRect().left / p.width; }

  sf::Texture heroSheet;
  sf::Texture enemySheet;
  Level1 stage;
  const std::vector<std::int32_t*>& columns;
  Player& p;
};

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
    std::vector<Key> jumpKeys;
    float vy;
  };
  const Case cases[] = {
      {"from rest", 0, {S}, -3.75f},
      {"walking", 6, {S, Right}, -4.25f},
      {"walking, arrow let go on the jump tick", 6, {S}, -4.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero h;
    h.standAt(64.0f);
    h.ticks(c.walkTicks, {Right});
    h.tick(c.jumpKeys);
    EXPECT_FALSE(h.p.onGround);
    EXPECT_TRUE(h.p.jumpLatch);
    EXPECT_EQ(h.p.vy, c.vy);
    EXPECT_EQ(h.p.y, 191.75f + c.vy);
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
    Hero h;
    h.standAt(64.0f);
    if (c.walking) {
      h.ticks(6, {Right});
    }
    std::vector<int> changes;  // airborne ticks whose vy is not last tick's plus gravity
    for (int tick = 1; tick <= 80; ++tick) {
      std::vector<Key> keys;
      if (tick < c.sUpFrom || tick > c.sUpTo) {
        keys.push_back(S);
      }
      if (c.walking) {
        keys.push_back(Right);
      }
      const float before = h.p.vy;
      h.tick(keys);
      if (h.p.onGround) {
        break;
      }
      if (tick > 1 && h.p.vy != before + 0.25f) {
        changes.push_back(tick);
        EXPECT_EQ(before, -2.0f);
        EXPECT_EQ(h.p.vy, -2.75f);  // -3.0, then gravity
        EXPECT_TRUE(h.p.jumpBoosted);
      }
    }
    ASSERT_TRUE(h.p.onGround);
    // The boosted rise passes -2.0 a second time without a second boost.
    EXPECT_EQ(changes, c.boostTick ? std::vector<int>{c.boostTick} : std::vector<int>{});
  }
}

TEST_F(PlayerJump, HoldingSThroughALandingGivesNoSecondJump) {
  Hero h;
  h.standAt(96.0f);
  int takeOffs = 0;
  for (int tick = 0; tick < 70; ++tick) {
    const bool wasDown = h.p.y == 192.0f;
    h.tick({S});
    if (wasDown && h.p.y < 192.0f) {
      ++takeOffs;
    }
  }
  EXPECT_EQ(takeOffs, 1);
  EXPECT_TRUE(h.p.onGround);
  EXPECT_EQ(h.p.y, 192.0f);
  EXPECT_TRUE(h.p.jumpLatch);

  h.tick();
  EXPECT_FALSE(h.p.jumpLatch);
  EXPECT_FALSE(h.p.jumpBoosted);
  h.tick({S});
  EXPECT_LT(h.p.y, 192.0f);
}

TEST_F(PlayerCrouch, DownOnTheGroundShowsTheCrouchFromTheNextTick) {
  Hero h;
  h.standAt(96.0f);
  h.tick({Down});
  EXPECT_TRUE(h.p.crouching);
  EXPECT_EQ(h.shownColumn(), kStandColumn);
  h.tick({Down});
  EXPECT_EQ(h.p.action, Player::kCrouch);
  EXPECT_EQ(h.shownColumn(), kCrouchColumn);
  h.tick();
  EXPECT_FALSE(h.p.crouching);
}

TEST_F(PlayerCrouch, ArrowsOnlyTurnACrouchedHero) {
  Hero h;
  h.crouchAt(96.0f);
  struct Step {
    std::vector<Key> keys;
    bool facingRight;
  };
  const Step steps[] = {
      {{Down, Left}, false}, {{Down, Left, Right}, false},
      {{Down, Right}, true}, {{Down, Left, Right}, true},
      {{Down}, true},
  };
  for (const Step& s : steps) {
    h.tick(s.keys);
    EXPECT_EQ(h.p.facingRight, s.facingRight);
    EXPECT_TRUE(h.p.crouching);
    EXPECT_FALSE(h.p.walking);
    EXPECT_EQ(h.p.vx, 0.0f);
    EXPECT_EQ(h.p.x, 96.0f);
    EXPECT_EQ(h.shownColumn(), kCrouchColumn);
  }
}

TEST_F(PlayerCrouch, NoJumpWhileCrouched) {
  Hero h;
  h.crouchAt(96.0f);
  h.ticks(3, {Down, S});
  EXPECT_TRUE(h.p.onGround);
  EXPECT_EQ(h.p.y, 192.0f);
  EXPECT_FALSE(h.p.jumpLatch);
}

TEST_F(PlayerCrouch, DownHeldInTheAirCrouchesOnlyOnceLanded) {
  Hero h;
  h.standAt(96.0f);
  h.tick({S});
  int airborne = 0;
  while (!h.p.onGround && airborne < 80) {
    h.tick({Down});
    ++airborne;
    EXPECT_FALSE(h.p.crouching);  // also on the landing tick, which began in the air
  }
  ASSERT_TRUE(h.p.onGround);
  h.tick({Down});
  EXPECT_TRUE(h.p.crouching);
  EXPECT_EQ(h.p.action, Player::kStand);
  h.tick({Down});
  EXPECT_EQ(h.p.action, Player::kCrouch);
}

TEST_F(PlayerThrust, UprightThrustShowsTheBladeFromTheSeventhTick) {
  Hero h;
  h.standAt(96.0f);
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    h.tick(tick == 1 ? std::vector<Key>{A} : std::vector<Key>{});
    EXPECT_EQ(h.p.action, Player::kThrust);
    EXPECT_EQ(h.shownColumn(), tick <= 6 ? kThrustColumn : kBladeColumn);
    EXPECT_EQ(h.p.attacking, tick < 15);
  }
  h.tick();
  EXPECT_EQ(h.shownColumn(), kStandColumn);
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
    Hero h;
    if (c.crouched) {
      h.crouchAt(96.0f);
    } else {
      h.standAt(96.0f);
    }
    if (c.inAir) {
      h.tick({S});
    }
    int lastTick = 0;
    for (int tick = 1; tick <= 40 && lastTick == 0; ++tick) {
      std::vector<Key> keys;
      if (c.aHeld || tick == 1) {
        keys.push_back(A);
      }
      if (c.crouched) {
        keys.push_back(Down);
      }
      h.tick(keys);
      if (tick == 15) {
        EXPECT_EQ(h.p.onGround, !c.inAir);
      }
      if (!h.p.attacking) {
        lastTick = tick;
      }
    }
    EXPECT_EQ(lastTick, c.lastTick);
  }
}

TEST_F(PlayerThrust, StretchHoldsTheFirstFrameAndHeldAGivesOneThrust) {
  Hero h;
  h.standAt(96.0f);
  for (int tick = 1; tick <= 31; ++tick) {
    SCOPED_TRACE(tick);
    h.tick({A});
    if (tick >= 16) {
      EXPECT_EQ(h.p.frame, 0);
      EXPECT_EQ(h.shownColumn(), kThrustColumn);
    } else if (tick >= 7) {
      EXPECT_EQ(h.shownColumn(), kBladeColumn);
    }
  }
  EXPECT_FALSE(h.p.attacking);

  // A still held: no new thrust until it has been seen up.
  for (int tick = 0; tick < 20; ++tick) {
    h.tick({A});
    EXPECT_FALSE(h.p.attacking);
  }
  EXPECT_EQ(h.shownColumn(), kStandColumn);

  // The next thrust, tapped, is a normal one again.
  h.tick();
  for (int tick = 1; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    h.tick(tick == 1 ? std::vector<Key>{A} : std::vector<Key>{});
    EXPECT_EQ(h.shownColumn(), tick <= 6 ? kThrustColumn : kBladeColumn);
    EXPECT_EQ(h.p.attacking, tick < 15);
  }
}

TEST_F(PlayerThrust, PressingAgainDuringAThrustDoesNotRestartIt) {
  Hero h;
  h.standAt(96.0f);
  h.tick({A});
  h.tick();
  h.tick({A});
  int lastTick = 3;
  while (h.p.attacking && lastTick < 40) {
    h.tick();
    ++lastTick;
  }
  EXPECT_EQ(lastTick, 15);
}

TEST_F(PlayerThrust, StopsTheHeroOnTheGroundAndKeepsTheSpeedInTheAir) {
  for (const bool inAir : {false, true}) {
    SCOPED_TRACE(inAir ? "in the air" : "on the ground");
    Hero h;
    h.standAt(40.0f);
    h.ticks(20, {Right});
    if (inAir) {
      h.tick({S, Right});
      h.tick({Right});
    }
    const float speed = h.p.vx;
    const float x = h.p.x;
    ASSERT_GE(speed, 1.5f);
    h.tick({A, Right});
    ASSERT_TRUE(h.p.attacking);
    if (inAir) {
      EXPECT_EQ(h.p.vx, speed);
      EXPECT_EQ(h.p.x, x + speed);
    } else {
      EXPECT_EQ(h.p.vx, 0.0f);
      EXPECT_EQ(h.p.x, x);
      h.ticks(5, {Right});  // the arrow cannot drive the hero during the thrust
      EXPECT_EQ(h.p.vx, 0.0f);
      EXPECT_EQ(h.p.x, x);
    }
  }
}

TEST_F(PlayerThrust, NoJumpWhenAAndSArePressedTogether) {
  Hero h;
  h.standAt(96.0f);
  h.tick({A, S});
  EXPECT_TRUE(h.p.attacking);
  EXPECT_FALSE(h.p.jumpLatch);
  EXPECT_EQ(h.p.vy, 0.0f);
  EXPECT_EQ(h.p.y, 192.0f);
  for (int tick = 0; tick < 5; ++tick) {
    h.tick({A, S});
    EXPECT_EQ(h.p.y, 192.0f);
  }
}

TEST_F(PlayerThrust, UprightThrustTurnsWithTheArrowsACrouchingOneDoesNot) {
  for (const bool crouched : {false, true}) {
    SCOPED_TRACE(crouched ? "crouched" : "upright");
    Hero h;
    if (crouched) {
      h.crouchAt(96.0f);
      h.tick({Down, A});
      h.tick({Down, Left});
    } else {
      h.standAt(96.0f);
      h.tick({A});
      h.tick({Left});
    }
    ASSERT_TRUE(h.p.attacking);
    EXPECT_EQ(h.p.facingRight, crouched);
    EXPECT_EQ(h.p.swordLeft, crouched ? 112 : 72);
    EXPECT_EQ(h.p.x, 96.0f);
    EXPECT_EQ(h.p.vx, 0.0f);
  }
}

TEST_F(PlayerThrust, CrouchingThrustOutlastsTheDownKey) {
  Hero h;
  h.crouchAt(96.0f);
  h.tick({Down, A});
  for (int tick = 2; tick <= 15; ++tick) {
    SCOPED_TRACE(tick);
    h.tick();
    EXPECT_TRUE(h.p.crouching);
    EXPECT_EQ(h.shownColumn(), kCrouchThrustColumn);
    EXPECT_EQ(h.p.attacking, tick < 15);
  }
  h.tick();
  EXPECT_FALSE(h.p.crouching);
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
    Hero h(room.columns);
    h.p.facingRight = c.facingRight;
    if (c.crouched) {
      h.crouchAt(c.x);
    } else {
      h.standAt(c.x);
    }
    const float away = c.facingRight ? -1.0f : 1.0f;
    for (int tick = 1; tick <= 15; ++tick) {
      SCOPED_TRACE(tick);
      const float before = h.p.x;
      h.tick(c.crouched ? std::vector<Key>{A, Down} : std::vector<Key>{A});
      if (c.firstPush == 0 || tick < c.firstPush) {
        EXPECT_EQ(h.p.vx, 0.0f);
        EXPECT_EQ(h.p.x, c.x);
      } else if (tick == c.firstPush) {
        EXPECT_EQ(h.p.vx, away * (1.5f - 0.1f));  // pushed at 1.5, less a tick's friction
        EXPECT_EQ(h.p.x, before + h.p.vx);
      }
    }
    // After the thrust friction slows the slide to a stop.
    float speed = std::fabs(h.p.vx);
    for (int tick = 0; tick < 20; ++tick) {
      h.tick();
      EXPECT_LE(std::fabs(h.p.vx), speed);
      speed = std::fabs(h.p.vx);
    }
    EXPECT_EQ(h.p.vx, 0.0f);
    if (c.firstPush != 0) {
      EXPECT_GT(away * (h.p.x - c.x), 5.0f);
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
    Hero h(grid.columns);
    h.p.facingRight = c.facingRight;
    if (c.crouched) {
      h.crouchAt(c.x);
    } else {
      h.p.x = c.x;
      h.p.y = c.y;
    }
    h.ticks(16, c.crouched ? std::vector<Key>{A, Down} : std::vector<Key>{A});
    EXPECT_EQ(h.p.vx, 0.0f);
    EXPECT_EQ(h.p.x, c.x);
  }
}

TEST_F(PlayerWalk, BothArrowsOnTheGroundStopTheDrive) {
  Hero h;
  h.standAt(40.0f);
  h.ticks(20, {Right});
  ASSERT_GE(h.p.vx, 1.5f);
  int ticks = 0;
  while (h.p.vx != 0.0f && ticks < 30) {
    h.tick({Left, Right});
    ++ticks;
    EXPECT_FALSE(h.p.walking);
    EXPECT_TRUE(h.p.facingRight);
    // The walk row while the hero slides: the pose is chosen before this tick's friction.
    EXPECT_EQ(h.p.action, Player::kWalk);
  }
  EXPECT_EQ(h.p.vx, 0.0f);
  EXPECT_GT(ticks, 10);
  const float x = h.p.x;
  h.tick({Left, Right});
  EXPECT_EQ(h.p.action, Player::kStand);
  EXPECT_EQ(h.shownColumn(), kStandColumn);
  h.ticks(3, {Left, Right});
  EXPECT_EQ(h.p.x, x);
}

TEST_F(PlayerWalk, BothArrowsInTheAirKeepTheDrive) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool drives;
  };
  const Case cases[] = {
      {"both arrows", {Left, Right}, true},
      {"no arrow", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero h;
    h.standAt(40.0f);
    h.ticks(3, {Right});
    h.tick({S, Right});
    for (int tick = 0; tick < 4; ++tick) {
      const float before = h.p.vx;
      h.tick(c.keys);
      ASSERT_FALSE(h.p.onGround);
      EXPECT_EQ(h.p.walking, c.drives);
      if (c.drives) {
        EXPECT_GT(h.p.vx, before);
      } else {
        EXPECT_EQ(h.p.vx, before);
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
    Hero h(room.columns);
    h.standAt(c.start);
    h.ticks(40, {c.arrow});
    EXPECT_EQ(c.arrow == Right ? h.p.blockedRight : h.p.blockedLeft, true);
    EXPECT_EQ(h.p.facingRight, c.arrow == Right);
    EXPECT_FALSE(h.p.walking);
    EXPECT_EQ(h.p.vx, 0.0f);
    EXPECT_EQ(h.p.action, Player::kStand);
    EXPECT_EQ(h.shownColumn(), kStandColumn);
    const float x = h.p.x;
    EXPECT_GE(x, c.stopLow);
    EXPECT_LT(x, c.stopHigh);
    h.ticks(5, {c.arrow});
    EXPECT_EQ(h.p.x, x);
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
    Hero h;
    h.p.x = c.x;
    h.p.y = c.y;
    h.p.onGround = c.grounded;
    h.p.facingRight = c.facingRight;
    h.tick(c.crouched ? std::vector<Key>{Down} : std::vector<Key>{});
    EXPECT_EQ(h.p.crouching, c.crouched);
    EXPECT_EQ(h.p.swordLeft, c.left);
    EXPECT_EQ(h.p.swordRight, c.right);
    EXPECT_EQ(h.p.swordTop, c.top);
    EXPECT_EQ(h.p.swordBottom, c.bottom);
  }
}
