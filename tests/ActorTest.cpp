// The shared half of every actor tick (moveAndDraw): falling and landing, walking off an
// edge, drive and friction, walls, ceilings, the animation rhythm, mirroring, and reads
// at the edge of the grid. The actor is stage one's enemy record as the stage's load sets
// it up, moved by moveAndDraw alone, so nothing of the enemy's own stage takes part.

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

const TileFixture& emptyRoom() {
  static const TileFixture room({});
  return room;
}

// The 48 by 32 hero, or the 16 by 16 enemy standing in for any actor.
Actor& bodyOf(LoadedStage& stage, bool hero) {
  return hero ? static_cast<Actor&>(stage.hero) : static_cast<Actor&>(stage.enemy);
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
  float before = a.y;
  for (int tick = 1; tick <= 4; ++tick) {
    stage.move(a);
    EXPECT_FALSE(a.hitCeiling);
    EXPECT_EQ(a.vy, 0.25f * static_cast<float>(tick));
    EXPECT_GT(a.y, before);
    before = a.y;
  }
}

TEST(ActorProbe, OnlyTheValueOneIsSolid) {
  // Each situation is run with its cells holding 1, 2 and 9, and once with no cells: every
  // value but 1 must give exactly what the empty room gives.
  struct Cell {
    int c;
    int r;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    float x;
    float y;
    float vy;
    bool walking;
  };
  std::vector<Cell> floorCells;
  std::vector<Cell> ceilingCells;
  for (int c = 0; c < 16; ++c) {
    floorCells.push_back({c, 12});
    ceilingCells.push_back({c, 3});
  }
  const Case cases[] = {
      {"floor under the feet", floorCells, 120.0f, 192.0f, 0.0f, false},
      {"wall at the right side", {{7, 10}, {7, 11}}, 104.0f, 192.0f, 0.0f, true},
      {"ceiling at the head", ceilingCells, 120.0f, 71.75f, -1.75f, false},
  };
  struct Outcome {
    float x, y, vx, vy;
    bool onGround, blockedRight, blockedLeft, hitCeiling;
    bool operator==(const Outcome& o) const {
      return x == o.x && y == o.y && vx == o.vx && vy == o.vy && onGround == o.onGround &&
             blockedRight == o.blockedRight && blockedLeft == o.blockedLeft &&
             hitCeiling == o.hitCeiling;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&c](int value) {
      TileFixture room({});
      for (const Cell& cell : c.cells) {
        room.cells[cell.c][cell.r] = value;
      }
      LoadedStage stage(room.columns);
      Actor& a = stage.place(stage.enemy, c.x, c.y);
      a.vy = c.vy;
      a.walking = c.walking;
      stage.move(a);
      return Outcome{a.x, a.y, a.vx, a.vy, a.onGround, a.blockedRight, a.blockedLeft, a.hitCeiling};
    };
    const Outcome open = run(0);
    EXPECT_FALSE(run(1) == open);  // the situation does reach the cells
    EXPECT_TRUE(run(2) == open);
    EXPECT_TRUE(run(9) == open);
  }
}

TEST(ActorDraw, MirroredSpriteCoversTheSameCells) {
  // x 100.5 puts the sprite's left edge on a half pixel: rounded away from zero.
  struct Case {
    const char* name;
    bool hero;
    float left;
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
    Actor& a = stage.place(bodyOf(stage, c.hero), 100.5f, 192.0f, true);
    const float width = static_cast<float>(a.width);

    stage.move(a);
    EXPECT_EQ(a.sprite.getScale().x, 1.0f);
    EXPECT_EQ(a.flipOffset, 0);
    EXPECT_EQ(a.sprite.getPosition(), sf::Vector2f(c.left, c.top));
    const sf::FloatRect drawn = a.sprite.getGlobalBounds();
    EXPECT_EQ(drawn.left, c.left);
    EXPECT_EQ(drawn.width, width);

    a.facingRight = false;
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
    for (int tick = 0; tick < 3 * c.row.frameCount * c.ticksPerFrame; ++tick) {
      SCOPED_TRACE(tick + 1);
      stage.move(a, c.row);
      const int frame = (tick / c.ticksPerFrame) % c.row.frameCount;
      ASSERT_EQ(a.frame, frame);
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

    a.sheetRow = c.sheetRow;
    stage.move(a, c.row);
    if (!c.restarts) {
      EXPECT_EQ(a.frame, 1);
      continue;
    }
    const int ticksPerFrame = (c.row.frameDelay == 0 ? 4 : c.row.frameDelay) + 1;
    for (int tick = 1; tick <= ticksPerFrame; ++tick) {
      SCOPED_TRACE(tick);
      EXPECT_EQ(a.frame, 0);
      EXPECT_EQ(a.sprite.getTextureRect(),
                sf::IntRect(c.row.firstColumn * 16, c.sheetRow * 16, 16, 16));
      stage.move(a, c.row);
    }
    EXPECT_EQ(a.frame, 1);
  }
}

TEST(ActorProbe, ActorsAtAndBeyondTheGridEdgeReadOnlyInsideIt) {
  // A walled room like stage one's, with actors straddling or outside its border. Cells
  // outside the grid read as open, so an actor entirely outside falls freely.
  const TileFixture walled({
      "################",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "################",
  });
  const TightGrid grid(walled);

  // Where an actor stands after 20 ticks of drive one way.
  struct Rest {
    float x, y, vx, vy;
    bool onGround, blockedRight, blockedLeft, hitCeiling;
  };
  auto expectRest = [](const Actor& a, const Rest& want) {
    EXPECT_EQ(a.x, want.x);
    EXPECT_EQ(a.y, want.y);
    EXPECT_EQ(a.vx, want.vx);
    EXPECT_EQ(a.vy, want.vy);
    EXPECT_EQ(a.onGround, want.onGround);
    EXPECT_EQ(a.blockedRight, want.blockedRight);
    EXPECT_EQ(a.blockedLeft, want.blockedLeft);
    EXPECT_EQ(a.hitCeiling, want.hitCeiling);
  };
  struct Case {
    const char* name;
    float x;
    float y;
    Rest right;  // driving right
    Rest left;   // driving left
  };
  // In a wall's edge an actor stands on the floor cell's top edge (224), held by the wall
  // it drives into; its head inside the wall reads as a ceiling, whose push the landing
  // snap takes back on the same tick. Driving away, it walks off the grid and falls. On the
  // ceiling's top edge (y 0, or lifted there from 6) it walks along the top of the room.
  const Rest fellLeftOfTheGrid = {-21.500002f, 250.25f, -1.5000002f, 3.5f,
                                  false,       false,   false,       false};
  const Rest fellRightOfTheGrid = {277.5f, 243.5f, 1.5000002f, 3.0f, false, false, false, false};
  const Case inside[] = {
      {"on the left wall's edge",
       -2.0f,
       224.0f,
       {-2.0f, 224.0f, 0.0f, 0.0f, true, true, false, true},
       fellLeftOfTheGrid},
      {"on the right wall's edge",
       258.0f,
       224.0f,
       fellRightOfTheGrid,
       {258.0f, 224.0f, 0.0f, 0.0f, true, false, true, true}},
      {"in the top-left corner",
       4.0f,
       6.0f,
       {23.500002f, 0.0f, 1.5000002f, 0.0f, true, false, false, false},
       {-15.500001f, 7.0f, -1.5000002f, 1.75f, false, false, false, false}},
      {"in the bottom-right corner",
       252.0f,
       238.0f,
       {271.5f, 231.0f, 1.5000002f, 1.75f, false, false, false, false},
       {252.0f, 224.0f, 0.0f, 0.0f, true, false, true, true}},
      {"on the ceiling's top edge",
       100.0f,
       0.0f,
       {119.5f, 0.0f, 1.5000002f, 0.0f, true, false, false, false},
       {80.5f, 0.0f, -1.5000002f, 0.0f, true, false, false, false}},
  };
  // Entirely outside: nothing is read, so the first tick is a free fall.
  const struct {
    const char* name;
    float x;
    float y;
  } outside[] = {
      {"left of the grid", -40.0f, 100.0f},
      {"right of the grid", 300.0f, 100.0f},
      {"above the grid", 100.0f, -40.0f},
      {"below the grid", 100.0f, 300.0f},
  };

  // Both sizes (the hero's 32-pixel height reaches a row further up), driving both ways.
  for (const bool hero : {false, true}) {
    SCOPED_TRACE(hero ? "hero" : "enemy");
    for (const bool right : {true, false}) {
      SCOPED_TRACE(right ? "driving right" : "driving left");
      for (const Case& c : inside) {
        SCOPED_TRACE(c.name);
        LoadedStage stage(grid.columns);
        Actor& a = stage.place(bodyOf(stage, hero), c.x, c.y);
        a.walking = true;
        a.facingRight = right;
        for (int tick = 0; tick < 20; ++tick) {
          stage.move(a);
        }
        expectRest(a, right ? c.right : c.left);
      }
      for (const auto& c : outside) {
        SCOPED_TRACE(c.name);
        LoadedStage stage(grid.columns);
        Actor& a = stage.place(bodyOf(stage, hero), c.x, c.y);
        a.walking = true;
        a.facingRight = right;
        stage.move(a);
        EXPECT_FALSE(a.onGround || a.blockedLeft || a.blockedRight || a.hitCeiling);
        EXPECT_EQ(a.vy, 0.25f);
        for (int tick = 1; tick < 20; ++tick) {
          stage.move(a);
        }
      }
    }
  }
}
