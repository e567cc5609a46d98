// Stage one as its load leaves it: the room, both actors' start values, and an unload that
// changes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "StageOne.h"
#include "TestSupport.h"
#include "levels/Level1.h"

namespace {

// Checks stage one as entering it through the shared game harness leaves it, in two groups. The
// map tests read the tile table through the stage's column pointers and compare it first with the
// drawn room, then with separately stated features such as walls, stairs and pillars. The load
// tests compare the hero and the enemy field by field with literal start values, sharing one
// helper for what both have in common. The last test plays on for a while, copies the state, calls
// unload and expects nothing to differ.
class StageOneMap : public ::testing::Test {
 protected:
  void SetUp() override { game.enterStageOne(); }

  // The column comes first here, while kRoom is indexed by row first. The read goes through the
  // pointers in columns, so it depends on them as well as on the tiles.
  std::int32_t cell(int c, int r) { return game.stage().columns[c][r]; }
  // Counts the value 1 alone as solid; a stray 2 would pass for open, which is why
  // FeaturesOfTheRoom also checks that each cell is 0 or 1.
  bool solid(int c, int r) { return cell(c, r) == 1; }

  GameHarness game;
};

TEST_F(StageOneMap, ColumnsPointIntoTheTilesOneEntryPerColumn) {
  Level1& stage = game.stage();
  EXPECT_TRUE(stage.hasTileMap);
  EXPECT_EQ(stage.columnCount, 16);
  // Fatal on a mismatch, because the loop below indexes 16 entries and would run past the end of a
  // shorter vector.
  ASSERT_EQ(stage.columns.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    // Compares addresses, not values: a column pointing at an equal copy of the tiles would fail.
    EXPECT_EQ(stage.columns[c], &stage.tiles[c][0]) << "column " << c;
  }
}

TEST_F(StageOneMap, EveryCellMatchesTheRoom) {
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(cell(c, r), kRoom[r][c] == '#' ? 1 : 0) << "column " << c << " row " << r;
    }
  }
}

// The same room told by its features, so a slip in the drawing above cannot hide one in
// the game's table.
TEST_F(StageOneMap, FeaturesOfTheRoom) {
  int solidCells = 0;
  for (int c = 0; c < 16; ++c) {
    for (int r = 0; r < 15; ++r) {
      solidCells += solid(c, r) ? 1 : 0;
      EXPECT_TRUE(cell(c, r) == 0 || cell(c, r) == 1) << "column " << c << " row " << r;
    }
  }
  // Ceiling and floor give 32, the side walls between them 26, the stairs 5 + 4 + 3 + 2 + 1 = 15,
  // the two pillars above the floor 6 and the floating block 1.
  EXPECT_EQ(solidCells, 80);

  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(solid(i, 0)) << "ceiling, column " << i;
    EXPECT_TRUE(solid(i, 14)) << "floor, column " << i;
  }
  for (int r = 0; r < 15; ++r) {
    EXPECT_TRUE(solid(0, r)) << "left wall, row " << r;
    EXPECT_TRUE(solid(15, r)) << "right wall, row " << r;
  }

  // Stair column c is solid from row 8 + c down to the floor and open above.
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r < 14; ++r) {
      // Column 1 is solid from row 9 and column 5 only at row 13. Row 0 stays out of the loop,
      // since the solid ceiling would break the rule.
      EXPECT_EQ(solid(c, r), r >= 8 + c) << "stair column " << c << " row " << r;
    }
  }

  // The pillars stand on the floor from row 11; the cells beside the bottom step are open.
  for (int c : {9, 12}) {
    EXPECT_FALSE(solid(c, 10)) << "pillar " << c;
    for (int r = 11; r <= 14; ++r) {
      EXPECT_TRUE(solid(c, r)) << "pillar " << c << " row " << r;
    }
  }
  EXPECT_FALSE(solid(6, 13));
  EXPECT_FALSE(solid(8, 13));

  // The floating block is the one solid cell with no solid cell around it.
  std::vector<std::pair<int, int>> alone;
  for (int c = 0; c < 16; ++c) {
    for (int r = 0; r < 15; ++r) {
      if (!solid(c, r)) {
        continue;
      }
      bool touches = false;
      for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
          const int nc = c + dc;
          const int nr = r + dr;
          // The cell itself is left out, or it would count as its own neighbour. The range checks
          // must come before solid(), which does no bounds check. Diagonal neighbours count as
          // touching.
          if ((dc != 0 || dr != 0) && nc >= 0 && nc < 16 && nr >= 0 && nr < 15 && solid(nc, nr)) {
            touches = true;
          }
        }
      }
      if (!touches) {
        alone.emplace_back(c, r);
      }
    }
  }
  EXPECT_EQ(alone, (std::vector<std::pair<int, int>>{{7, 9}}));
}

// Fields that load gives both actors alike.
void expectSharedStart(const Actor& actor) {
  // Only values expected of both actors belong here; those that differ, such as size and position,
  // are checked in each actor's own test.
  EXPECT_EQ(actor.active, 1);
  EXPECT_EQ(actor.health, 1);
  EXPECT_EQ(actor.action, 0);
  EXPECT_EQ(actor.sheetRow, 0);
  EXPECT_EQ(actor.boxLeft, 0);
  EXPECT_EQ(actor.boxRight, 0);
  EXPECT_EQ(actor.boxTop, 0);
  EXPECT_EQ(actor.boxBottom, 0);
  EXPECT_EQ(actor.flipOffset, 0);
  EXPECT_EQ(actor.curFrameDelay, 4);
  EXPECT_EQ(actor.frameTimer, 0);
  EXPECT_EQ(actor.curFirstColumn, 0);
  EXPECT_EQ(actor.curRow, 0);
  EXPECT_EQ(actor.lastFrame, 0);
  EXPECT_EQ(actor.frame, 0);
  EXPECT_FALSE(actor.onGround);
  EXPECT_FALSE(actor.blockedRight);
  EXPECT_FALSE(actor.blockedLeft);
  EXPECT_FALSE(actor.hitCeiling);
  EXPECT_FALSE(actor.walking);
  EXPECT_TRUE(actor.drawnFacingRight);
  EXPECT_TRUE(actor.facingRight);
  EXPECT_FALSE(actor.jumpBoosted);
  EXPECT_EQ(actor.maxFallSpeed, 5.0f);
  EXPECT_EQ(actor.vy, 0.0f);
  EXPECT_EQ(actor.gravity, 0.25f);
  EXPECT_EQ(actor.maxWalkSpeed, 1.5f);
  EXPECT_EQ(actor.vx, 0.0f);
  // The f suffix matters: 0.1 as a double is not equal to 0.1f.
  EXPECT_EQ(actor.acceleration, 0.1f);
  EXPECT_EQ(actor.sprite.getScale(), sf::Vector2f(1.0f, 1.0f)) << "never mirrored yet";
}

void expectRow(const AnimEntry& row, const AnimEntry& want, int index) {
  EXPECT_EQ(row.firstColumn, want.firstColumn) << "row " << index;
  EXPECT_EQ(row.frameCount, want.frameCount) << "row " << index;
  EXPECT_EQ(row.frameDelay, want.frameDelay) << "row " << index;
}

TEST(StageOneLoad, HeroStartValues) {
  GameHarness game;
  game.enterStageOne();
  const Player& hero = game.stage().player;
  {
    // The label lasts until the closing brace, so it marks only failures from the shared checks.
    SCOPED_TRACE("hero");
    expectSharedStart(hero);
  }
  // Compares addresses: an SFML sprite keeps a pointer to its texture, so this must be the shell's
  // own object.
  EXPECT_EQ(hero.sprite.getTexture(), &game.shell->heroTexture);
  // The hero's own size and offset replace the defaults of 16, 16 and 0.
  EXPECT_EQ(hero.width, 48);
  EXPECT_EQ(hero.height, 32);
  EXPECT_EQ(hero.drawOffsetY, 1);
  EXPECT_EQ(hero.x, 96.0f);
  EXPECT_EQ(hero.y, 192.0f);
  EXPECT_FALSE(hero.attacking);
  EXPECT_FALSE(hero.crouching);
  EXPECT_FALSE(hero.jumpLatch);
  EXPECT_FALSE(hero.attackKeyWasDown);
  EXPECT_EQ(hero.longAttackTicks, 30);
  EXPECT_EQ(hero.attackTicks, 14);
  EXPECT_EQ(hero.attackLength, 14);
  EXPECT_EQ(hero.attackTimer, 0);
  EXPECT_EQ(hero.swordLeft, 0);
  EXPECT_EQ(hero.swordRight, 0);
  EXPECT_EQ(hero.swordTop, 0);
  EXPECT_EQ(hero.swordBottom, 0);

  const AnimEntry rows[7] = {{5, 1, 0},  {0, 3, 0}, {9, 1, 0}, {6, 2, 8},
                             {10, 1, 8}, {2, 1, 0}, {9, 1, 0}};
  for (int i = 0; i < 7; ++i) {
    expectRow(hero.animations[i], rows[i], i);
  }
}

TEST(StageOneLoad, EnemyStartValues) {
  GameHarness game;
  game.enterStageOne();
  const Enemy& enemy = game.stage().enemy;
  {
    SCOPED_TRACE("enemy");
    expectSharedStart(enemy);
  }
  EXPECT_EQ(enemy.sprite.getTexture(), &game.shell->enemyTexture);
  EXPECT_EQ(enemy.width, 16);
  EXPECT_EQ(enemy.height, 16);
  EXPECT_EQ(enemy.drawOffsetY, 0);
  EXPECT_EQ(enemy.x, 32.0f);
  EXPECT_EQ(enemy.y, 32.0f);
  EXPECT_FALSE(enemy.spareFlag);
  EXPECT_FALSE(enemy.movingLeft);
  EXPECT_FALSE(enemy.hitLatched);
  EXPECT_FALSE(enemy.swordOverlap);
  EXPECT_EQ(enemy.hopInterval, 100);
  EXPECT_EQ(enemy.hopTimer, 0);
  expectRow(enemy.animations[0], {0, 2, 20}, 0);
}

TEST(StageOneLoad, UnloadChangesNothing) {
  GameHarness game;
  game.enterStageOne();
  // Moves the game on from its start values, so an unload that reset the actors would show up
  // below.
  game.passes(40, {sf::Keyboard::Right});
  Level1& stage = game.stage();

  const std::string actors = recordOf(stage);
  const std::vector<std::int32_t*> columns = stage.columns;
  // Copies all 240 cell values, since the pointers saved above would still match if unload cleared
  // the tiles they point to.
  std::vector<std::int32_t> cells(&stage.tiles[0][0], &stage.tiles[0][0] + 16 * 15);

  stage.unload();

  EXPECT_EQ(recordOf(stage), actors);
  EXPECT_EQ(stage.columns, columns);
  EXPECT_EQ(std::vector<std::int32_t>(&stage.tiles[0][0], &stage.tiles[0][0] + 16 * 15), cells);
  EXPECT_TRUE(stage.hasTileMap);
  EXPECT_EQ(stage.columnCount, 16);
}

}  // namespace
