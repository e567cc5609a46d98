// What the actors' tile probes read: only the value 1 is solid, and a probe at or past the
// grid's edge reads only inside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestSupport.h"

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
        Actor& a = stage.place(stage.body(hero), c.x, c.y);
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
        Actor& a = stage.place(stage.body(hero), c.x, c.y);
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

TEST(ActorProbe, TheRowJustBelowTheRoomReadsOpenAndIsNotRead) {
  // Feet in row 15, one below the room, under columns whose top cell is solid. Stored
  // densely, a column's row 15 is where the next column's row 0 lies, so a read there would
  // stand the actor on it; in the tight grid it lies past the column's block, which the
  // sanitized build reports.
  const TileFixture topped({"################"});
  const TightGrid tight(topped);
  for (const TileMap::Columns* columns : {&topped.columns, &tight.columns}) {
    SCOPED_TRACE(columns == &tight.columns ? "tight grid" : "dense fixture");
    for (const bool hero : {false, true}) {
      SCOPED_TRACE(hero ? "hero" : "enemy");
      LoadedStage stage(*columns);
      Actor& a = stage.place(stage.body(hero), 100.0f, 248.0f);
      a.walking = true;
      stage.move(a);
      EXPECT_FALSE(a.onGround || a.blockedLeft || a.blockedRight || a.hitCeiling);
      EXPECT_EQ(a.vy, 0.25f);
    }
  }
}
