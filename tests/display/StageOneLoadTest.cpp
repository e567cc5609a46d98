// Stage one as its load leaves it: the room, both actors' start values, and an unload that
// changes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Json.h"
#include "StageOne.h"
#include "TestSupport.h"
#include "levels/Level1.h"

namespace {

class StageOneMap : public ::testing::Test {
 protected:
  void SetUp() override { game.enterStageOne(); }

  std::int32_t cell(int c, int r) { return game.stage().columns[c][r]; }
  bool solid(int c, int r) { return cell(c, r) == 1; }

  GameHarness game;
};

TEST_F(StageOneMap, ColumnsPointIntoTheTilesOneEntryPerColumn) {
  Level1& stage = game.stage();
  EXPECT_TRUE(stage.hasTileMap);
  EXPECT_EQ(stage.columnCount, 16);
  ASSERT_EQ(stage.columns.size(), 16u);
  for (int c = 0; c < 16; ++c) {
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

// Both actors as stage one's load leaves them, in the trace's own words: the start values
// the game is defined with, one row a field, "-" where the field is the other actor's alone.
struct StartValue {
  const char* field;
  const char* hero;
  const char* enemy;
};
constexpr StartValue kDefinedStart[] = {
    {"active", "1", "1"},
    {"health", "1", "1"},
    {"drawOffsetY", "1", "0"},
    {"height", "32", "16"},
    {"width", "48", "16"},
    {"action", "0", "0"},
    {"sheetRow", "0", "0"},
    {"boxLeft", "0", "0"},
    {"boxRight", "0", "0"},
    {"boxTop", "0", "0"},
    {"boxBottom", "0", "0"},
    {"lastFrame", "0", "0"},
    {"flipOffset", "0", "0"},
    {"curFirstColumn", "0", "0"},
    {"curRow", "0", "0"},
    {"curFrameDelay", "4", "4"},
    {"frameTimer", "0", "0"},
    {"frame", "0", "0"},
    {"onGround", "false", "false"},
    {"blockedRight", "false", "false"},
    {"blockedLeft", "false", "false"},
    {"hitCeiling", "false", "false"},
    {"walking", "false", "false"},
    {"drawnFacingRight", "true", "true"},
    {"facingRight", "true", "true"},
    {"jumpBoosted", "false", "false"},
    {"maxFallSpeed", "5", "5"},
    {"vy", "0", "0"},
    {"gravity", "0.25", "0.25"},
    {"maxWalkSpeed", "1.5", "1.5"},
    {"vx", "0", "0"},
    {"acceleration", "0.1", "0.1"},
    {"x", "96", "32"},
    {"y", "192", "32"},
    {"attacking", "false", "-"},
    {"crouching", "false", "-"},
    {"jumpLatch", "false", "-"},
    {"attackKeyWasDown", "false", "-"},
    {"longAttackTicks", "30", "-"},
    {"attackTicks", "14", "-"},
    {"attackLength", "14", "-"},
    {"attackTimer", "0", "-"},
    {"swordLeft", "0", "-"},
    {"swordRight", "0", "-"},
    {"swordTop", "0", "-"},
    {"swordBottom", "0", "-"},
    {"spareFlag", "-", "false"},
    {"movingLeft", "-", "false"},
    {"hitLatched", "-", "false"},
    {"swordOverlap", "-", "false"},
    {"hopInterval", "-", "100"},
    {"hopTimer", "-", "0"},
};

// The animation rows, first column, frame count and frame delay.
constexpr AnimEntry kHeroRows[7] = {{5, 1, 0},  {0, 3, 0}, {9, 1, 0}, {6, 2, 8},
                                    {10, 1, 8}, {2, 1, 0}, {9, 1, 0}};
constexpr AnimEntry kEnemyRow = {0, 2, 20};

void expectRow(const AnimEntry& row, const AnimEntry& want, int index) {
  EXPECT_EQ(row.firstColumn, want.firstColumn) << "row " << index;
  EXPECT_EQ(row.frameCount, want.frameCount) << "row " << index;
  EXPECT_EQ(row.frameDelay, want.frameDelay) << "row " << index;
}

TEST(StageOneLoad, BothActorsStartAsDefined) {
  GameHarness game;
  game.enterStageOne();
  const Level1& stage = game.stage();
  Json record;
  ASSERT_TRUE(JsonReader("{" + recordOf(stage) + "}").read(record)) << recordOf(stage);
  const Json& hero = record["player"];
  const Json& enemy = record["enemy"];
  std::size_t heroFields = 0;
  std::size_t enemyFields = 0;
  for (const StartValue& v : kDefinedStart) {
    SCOPED_TRACE(v.field);
    for (const auto& [actor, want, count] :
         {std::tie(hero, v.hero, heroFields), std::tie(enemy, v.enemy, enemyFields)}) {
      if (std::string(want) == "-") {
        EXPECT_FALSE(actor.has(v.field));
        continue;
      }
      ++count;
      ASSERT_TRUE(actor.has(v.field));
      EXPECT_EQ(actor[v.field].source, want);
    }
  }
  // Every field of the record is in the table, but for the sprite's own.
  EXPECT_EQ(hero.fields.size(), heroFields + 1);
  EXPECT_EQ(enemy.fields.size(), enemyFields + 1);
  EXPECT_EQ(hero["sprite"]["scaleX"].source, "1") << "never mirrored yet";
  EXPECT_EQ(enemy["sprite"]["scaleX"].source, "1") << "never mirrored yet";

  EXPECT_EQ(stage.player.sprite.getTexture(), &game.shell->heroTexture);
  EXPECT_EQ(stage.enemy.sprite.getTexture(), &game.shell->enemyTexture);
  for (int i = 0; i < 7; ++i) {
    expectRow(stage.player.animations[i], kHeroRows[i], i);
  }
  expectRow(stage.enemy.animations[0], kEnemyRow, 0);
}

TEST(StageOneLoad, UnloadChangesNothing) {
  GameHarness game;
  game.enterStageOne();
  game.passes(40, {sf::Keyboard::Right});
  Level1& stage = game.stage();

  const std::string actors = recordOf(stage);
  const std::vector<std::int32_t*> columns = stage.columns;
  std::vector<std::int32_t> cells(&stage.tiles[0][0], &stage.tiles[0][0] + 16 * 15);

  stage.unload();

  EXPECT_EQ(recordOf(stage), actors);
  EXPECT_EQ(stage.columns, columns);
  EXPECT_EQ(std::vector<std::int32_t>(&stage.tiles[0][0], &stage.tiles[0][0] + 16 * 15), cells);
  EXPECT_TRUE(stage.hasTileMap);
  EXPECT_EQ(stage.columnCount, 16);
}

}  // namespace
