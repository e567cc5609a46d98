// The shared half of every actor tick (moveAndDraw), its motion: falling and landing,
// walking off an edge, drive and friction, walls and ceilings. The actor is stage one's
// enemy record as the stage's load sets it up, moved by moveAndDraw alone, so nothing of
// the enemy's own stage takes part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestSupport.h"

namespace {

const TileFixture& emptyRoom() {
  static const TileFixture room({});
  return room;
}

}  // namespace

TEST(ActorFall, SpeedGrowsByQuartersToTheLimitAndStaysThere) {
  // From rest at y 20: a quarter more each tick until 5 on tick 20, moving by the new speed.
  const struct {
    int tick;
    float vy;
    float y;
  } samples[] = {{1, 0.25f, 20.25f}, {2, 0.5f, 20.75f}, {19, 4.75f, 67.5f},
                 {20, 5.0f, 72.5f},  {21, 5.0f, 77.5f}, {30, 5.0f, 122.5f}};
  LoadedStage stage(emptyRoom().columns);
  Actor& a = stage.place(stage.enemy, 120.0f, 20.0f);
  int tick = 0;
  for (const auto& sample : samples) {
    while (tick < sample.tick) {
      stage.move(a);
      ++tick;
      ASSERT_FALSE(a.onGround) << "tick " << tick;
    }
    SCOPED_TRACE(tick);
    EXPECT_EQ(a.vy, sample.vy);
    EXPECT_EQ(a.y, sample.y);
  }
}

TEST(ActorFall, LandingLiftsTheFeetOntoTheFloorCellsTopEdge) {
  struct Case {
    const char* name;
    float y;
    float vy;
  };
  const Case cases[] = {
      {"dropped from high up", 40.0f, 0.0f},
      {"sinks 3.5 pixels at the limit", 190.5f, 5.0f},
      {"sinks 4.75 pixels at the limit", 191.75f, 5.0f},
      {"meets the edge exactly", 187.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 120.0f, c.y);
    a.vy = c.vy;
    int ticks = 0;
    while (!a.onGround && ticks < 100) {
      stage.move(a);
      ++ticks;
    }
    ASSERT_TRUE(a.onGround);
    EXPECT_EQ(a.y, 192.0f);
    EXPECT_EQ(a.vy, 0.0f);
    for (int more = 0; more < 5; ++more) {
      stage.move(a);
      EXPECT_TRUE(a.onGround);
      EXPECT_EQ(a.y, 192.0f);
      EXPECT_EQ(a.vy, 0.0f);
    }
  }
}

TEST(ActorFall, LandingSnapIsBoundedAndCoversTheDeepestSink) {
  // Placed 15.75 pixels into the floor cell: 63 lifts of 0.25, the most a quarter-grid
  // gravity ever needs.
  {
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 120.0f, 207.75f, true);
    stage.move(a);
    EXPECT_TRUE(a.onGround);
    EXPECT_EQ(a.y, 192.0f);
  }
  // A gravity off the quarter grid never meets the cell edge from here; the snap still
  // ends, having lifted at most 64 times.
  {
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 120.0f, 195.1f, true);
    a.gravity = 0.3f;
    stage.move(a);
    EXPECT_TRUE(a.onGround);
    EXPECT_LT(a.y, 195.1f);
    EXPECT_GE(a.y, 195.1 - 64 * 0.3 - 1e-3);
  }
}

TEST(ActorFall, SteppingOffAnEdgeKeepsTheSpeedInTheAir) {
  // The feet are probed in the columns holding x - 5 and x + 4; 133 and 108 are where the
  // C round of a half decides.
  struct Case {
    const char* name;
    const char* floorRow;
    float x;
    float vx;
    bool stillOnFloor;
  };
  const Case cases[] = {
      {"left foot on the last cell", "########........", 132.75f, 1.0f, true},
      {"left foot just past it", "########........", 133.0f, 1.0f, false},
      {"right foot on the first cell", ".......#########", 108.0f, -1.0f, true},
      {"right foot just short of it", ".......#########", 107.75f, -1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FloorRoom room(c.floorRow);
    LoadedStage stage(room.columns);
    Actor& a = stage.place(stage.enemy, c.x, 192.0f, true);
    a.vx = c.vx;
    stage.move(a);
    EXPECT_EQ(a.onGround, c.stillOnFloor);
    if (c.stillOnFloor) {
      EXPECT_EQ(a.vy, 0.0f);
      EXPECT_EQ(a.y, 192.0f);
      EXPECT_LT(std::fabs(a.vx), 1.0f);  // friction took its share
    } else {
      EXPECT_EQ(a.vy, 0.25f);
      EXPECT_EQ(a.vx, c.vx);
      EXPECT_EQ(a.x, c.x + c.vx);
      stage.move(a);
      EXPECT_EQ(a.vy, 0.5f);
      EXPECT_EQ(a.vx, c.vx);
    }
  }
}

TEST(ActorWalk, DriveReachesTheLimitAndFrictionEndsAtExactlyZero) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "facing right" : "facing left");
    const float sign = right ? 1.0f : -1.0f;
    LoadedStage stage(floorRoom().columns);
    Actor& a = stage.place(stage.enemy, 128.0f, 192.0f, true);
    a.facingRight = right;
    a.walking = true;

    // The drive adds 0.1 per tick while the speed is below 1.5: fifteen steps, as the float
    // sums fall, the last overshooting the limit.
    const float drive[15] = {0.1f,       0.2f,        0.3f,        0.4f,       0.5f,
                             0.6f,       0.70000005f, 0.80000007f, 0.9000001f, 1.0000001f,
                             1.1000001f, 1.2000002f,  1.3000002f,  1.4000002f, 1.5000002f};
    for (int tick = 0; tick < 25; ++tick) {
      SCOPED_TRACE(tick + 1);
      stage.move(a);
      ASSERT_EQ(a.vx, sign * drive[std::min(tick, 14)]);
    }
    // The limit test is strict: a speed of exactly 1.5 is not driven further.
    a.vx = sign * 1.5f;
    stage.move(a);
    EXPECT_EQ(a.vx, sign * 1.5f);
    a.vx = sign * 1.5000002f;

    // Friction takes 0.1 per tick and clears the speed once it is under 0.2; 0.20000002 lies
    // above it and is kept for one more tick.
    a.walking = false;
    const float friction[14] = {1.4000002f, 1.3000002f,  1.2000002f,  1.1000001f, 1.0000001f,
                                0.9000001f, 0.80000007f, 0.70000005f, 0.6f,       0.5f,
                                0.4f,       0.3f,        0.20000002f, 0.0f};
    for (int tick = 0; tick < 14; ++tick) {
      SCOPED_TRACE(tick + 1);
      stage.move(a);
      ASSERT_EQ(a.vx, sign * friction[tick]);
    }
    EXPECT_EQ(a.vx, 0.0f);
    const float stoppedAt = a.x;
    for (int tick = 0; tick < 5; ++tick) {
      stage.move(a);
    }
    EXPECT_EQ(a.vx, 0.0f);
    EXPECT_EQ(a.x, stoppedAt);
  }
}

TEST(ActorWalk, WallStopsTheDriveAndTurningAwayLeavesAtOnce) {
  // A wall two cells high beside the actor's feet row. The side probes look at the columns
  // holding x + 8 and x - 8; x 104 sits on a half where the C round decides.
  struct Case {
    const char* name;
    int wallColumn;
    bool facingRight;
  };
  const Case cases[] = {
      {"wall on the right", 7, true},
      // Here the left foot's column is under the wall too, so the head probe meets it: the
      // ceiling push on a grounded actor is taken back by the landing snap at once.
      {"wall on the left", 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloorRoom room;
    room.cells[c.wallColumn][10] = 1;
    room.cells[c.wallColumn][11] = 1;
    LoadedStage stage(room.columns);
    Actor& a = stage.place(stage.enemy, 104.0f, 192.0f, true);
    a.walking = true;
    a.facingRight = c.facingRight;
    for (int tick = 0; tick < 10; ++tick) {
      stage.move(a);
      EXPECT_EQ(a.vx, 0.0f);
      EXPECT_EQ(a.x, 104.0f);
      EXPECT_EQ(a.y, 192.0f);
    }
    EXPECT_EQ(a.blockedRight, c.facingRight);
    EXPECT_EQ(a.blockedLeft, !c.facingRight);

    a.facingRight = !c.facingRight;
    stage.move(a);
    const float away = c.facingRight ? -1.0f : 1.0f;
    EXPECT_EQ(a.vx, away * a.acceleration);
    EXPECT_EQ(a.x, 104.0f + away * a.acceleration);
  }
}

TEST(ActorFall, HeadMeetingACeilingStopsTheRiseAndPushesDown) {
  // Ceiling in row 3; the airborne body box's top is y - 8, so at y 71.75 it reaches
  // pixel 63, the ceiling's bottom row.
  const TileFixture room({"", "", "", "################"});
  LoadedStage stage(room.columns);
  Actor& a = stage.place(stage.enemy, 120.0f, 71.75f);
  a.vy = -1.75f;
  stage.move(a);
  EXPECT_TRUE(a.hitCeiling);
  EXPECT_EQ(a.vy, 0.0f);
  EXPECT_EQ(a.y, 72.75f);
  // Then it falls from rest, clear of the ceiling.
  const float fall[4][2] = {{0.25f, 73.0f}, {0.5f, 73.5f}, {0.75f, 74.25f}, {1.0f, 75.25f}};
  for (const auto& [vy, y] : fall) {
    stage.move(a);
    EXPECT_FALSE(a.hitCeiling);
    EXPECT_EQ(a.vy, vy);
    EXPECT_EQ(a.y, y);
  }
}
