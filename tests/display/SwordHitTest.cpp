// Stage one's sword hit test: the boxes' edges, the thrust frames that count, the latch
// that gives one hit point per run of them, and where in the stage's tick it runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "StageOne.h"
#include "TestSupport.h"
#include "levels/Level1.h"

namespace {

struct Box {
  std::int32_t left, right, top, bottom;
};

// The enemy's body box in every case below.
constexpr Box kBody = {100, 116, 200, 216};

// A stage whose enemy stands in kBody; nothing but the hit test runs on it.
class StageOneSwordHit : public ::testing::Test {
 protected:
  void SetUp() override { place(); }

  void place() {
    stage.enemy.boxLeft = kBody.left;
    stage.enemy.boxRight = kBody.right;
    stage.enemy.boxTop = kBody.top;
    stage.enemy.boxBottom = kBody.bottom;
    stage.enemy.health = 1;
    stage.enemy.hitLatched = false;
    stage.enemy.swordOverlap = false;
  }

  // The hero as last tick left it, as far as the hit test reads it.
  static Player snapshot(bool attacking, bool crouching, std::int32_t frame, Box sword) {
    Player hero{};
    hero.attacking = attacking;
    hero.crouching = crouching;
    hero.frame = frame;
    hero.swordLeft = sword.left;
    hero.swordRight = sword.right;
    hero.swordTop = sword.top;
    hero.swordBottom = sword.bottom;
    return hero;
  }

  Level1 stage;
};

TEST_F(StageOneSwordHit, EdgesFramesAndLatch) {
  // A sword box well inside the body box, and boxes that meet the body box at one edge
  // (or corner) or miss it by one pixel.
  constexpr Box kInside = {104, 112, 206, 210};
  struct Case {
    const char* name;
    bool attacking;
    bool crouching;
    std::int32_t frame;
    Box sword;
    std::int32_t healthBefore;
    bool latchBefore;
    std::int32_t healthAfter;
    bool latchAfter;
    bool overlapAfter;
  };
  const Case cases[] = {
      {"upright thrust frame, inside", true, false, 1, kInside, 1, false, 0, true, true},
      {"takes one point, not all", true, false, 1, kInside, 3, false, 2, true, true},
      {"left edge on right edge", true, false, 1, {116, 124, 206, 210}, 1, false, 0, true, true},
      {"right edge on left edge", true, false, 1, {92, 100, 206, 210}, 1, false, 0, true, true},
      {"top edge on bottom edge", true, false, 1, {104, 112, 216, 220}, 1, false, 0, true, true},
      {"bottom edge on top edge", true, false, 1, {104, 112, 196, 200}, 1, false, 0, true, true},
      {"corner on corner", true, false, 1, {116, 124, 216, 220}, 1, false, 0, true, true},
      {"one right of it, latched", true, false, 1, {117, 125, 206, 210}, 1, true, 1, true, false},
      {"one right of it", true, false, 1, {117, 125, 206, 210}, 1, false, 1, false, false},
      {"one left of it, latched", true, false, 1, {91, 99, 206, 210}, 1, true, 1, true, false},
      {"one below it, latched", true, false, 1, {104, 112, 217, 221}, 1, true, 1, true, false},
      {"one above it, latched", true, false, 1, {104, 112, 195, 199}, 1, true, 1, true, false},
      {"already latched", true, false, 1, kInside, 1, true, 1, true, true},
      {"upright thrust frame 0", true, false, 0, kInside, 1, true, 1, false, false},
      {"crouching thrust frame 0", true, true, 0, kInside, 1, false, 0, true, true},
      {"crouching, frame 1", true, true, 1, kInside, 1, true, 1, false, false},
      {"no thrust, frame 1", false, false, 1, kInside, 1, true, 1, false, false},
      {"no thrust, crouching frame 0", false, true, 0, kInside, 1, true, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place();
    stage.enemy.health = c.healthBefore;
    stage.enemy.hitLatched = c.latchBefore;
    stage.enemy.swordOverlap = !c.overlapAfter;  // so that the test must write it
    stage.swordHitTest(snapshot(c.attacking, c.crouching, c.frame, c.sword));
    EXPECT_EQ(stage.enemy.health, c.healthAfter);
    EXPECT_EQ(stage.enemy.hitLatched, c.latchAfter);
    EXPECT_EQ(stage.enemy.swordOverlap, c.overlapAfter);
    // The body box is only read.
    EXPECT_EQ(stage.enemy.boxLeft, kBody.left);
    EXPECT_EQ(stage.enemy.boxRight, kBody.right);
    EXPECT_EQ(stage.enemy.boxTop, kBody.top);
    EXPECT_EQ(stage.enemy.boxBottom, kBody.bottom);
  }
}

TEST_F(StageOneSwordHit, OneHitPointPerRunOfThrustFrames) {
  stage.enemy.health = 3;
  const Player meets = snapshot(true, false, 1, {104, 112, 206, 210});
  const Player misses = snapshot(true, false, 1, {130, 138, 206, 210});

  stage.swordHitTest(meets);
  EXPECT_EQ(stage.enemy.health, 2);
  stage.swordHitTest(misses);
  EXPECT_FALSE(stage.enemy.swordOverlap);
  EXPECT_TRUE(stage.enemy.hitLatched);
  stage.swordHitTest(meets);
  EXPECT_TRUE(stage.enemy.swordOverlap);
  EXPECT_EQ(stage.enemy.health, 2) << "the boxes met again within the same thrust frame run";

  // Leaving the thrust frame (the stretched part of a long thrust shows frame 0) frees the
  // latch; the next run of thrust frames hits again.
  stage.swordHitTest(snapshot(true, false, 0, {104, 112, 206, 210}));
  EXPECT_FALSE(stage.enemy.hitLatched);
  EXPECT_EQ(stage.enemy.health, 2);
  stage.swordHitTest(meets);
  EXPECT_EQ(stage.enemy.health, 1);
}

TEST(StageOneUpdate, FirstTickAfterLoadOnlyClearsTheFlags) {
  GameHarness game;
  game.enterStageOne();
  Level1& stage = game.stage();
  // Straight after load the hero's sword box and the enemy's body box are both all zeros,
  // so they touch; only the missing thrust keeps the enemy whole.
  const std::string loaded = recordOf(stage);
  stage.enemy.hitLatched = true;
  stage.enemy.swordOverlap = true;

  stage.swordHitTest(Player(stage.player));
  EXPECT_EQ(recordOf(stage), loaded);

  // The same through the whole first tick, with the thrust key already down.
  stage.enemy.hitLatched = true;
  stage.enemy.swordOverlap = true;
  game.pass({sf::Keyboard::A});
  EXPECT_EQ(stage.enemy.health, 1);
  EXPECT_FALSE(stage.enemy.hitLatched);
  EXPECT_FALSE(stage.enemy.swordOverlap);
  EXPECT_TRUE(stage.player.attacking) << "the thrust starts in the hero's step, after the test";
}

// The enemy's body box that the test reads is the one its last step computed, not the one
// this tick's step is about to compute from where it stands now.
TEST(StageOneUpdate, TheHitTestReadsLastTicksBoxes) {
  GameHarness game;
  game.enterStageOne();
  game.pass();
  Level1& stage = game.stage();
  // As if last tick had drawn the hero's upright thrust frame with the sword over the
  // enemy's box; the enemy itself is high up by the left wall, far from the sword.
  stage.player.attacking = true;
  stage.player.crouching = false;
  stage.player.frame = 1;
  stage.player.swordLeft = 140;
  stage.player.swordRight = 148;
  stage.player.swordTop = 200;
  stage.player.swordBottom = 204;
  stage.enemy.boxLeft = 136;
  stage.enemy.boxRight = 152;
  stage.enemy.boxTop = 192;
  stage.enemy.boxBottom = 208;
  ASSERT_LT(stage.enemy.y, 64.0f);

  EXPECT_EQ(stage.update(game.window, KeyState()), -1);
  EXPECT_EQ(stage.enemy.health, 0);
  EXPECT_TRUE(stage.enemy.swordOverlap);
  EXPECT_LT(stage.enemy.boxBottom, 64) << "this tick's step computed the box where it stands";
}

}  // namespace
