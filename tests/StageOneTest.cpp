// Stage one: the room, the start values that load gives, the sword hit test and the
// kill, the last in-process and through the replay tool with saved frames.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "levels/Level1.h"
#include "shell/Script.h"
#include "shell/Trace.h"

namespace {

// ---------------------------------------------------------------------------------------
// The room

// The room as drawn, rows from the top: '#' solid, '.' empty.
const char* const kRoom[15] = {
    "################",  // 0: ceiling
    "#..............#",  // 1
    "#..............#",  // 2
    "#..............#",  // 3
    "#..............#",  // 4
    "#..............#",  // 5
    "#..............#",  // 6
    "#..............#",  // 7
    "#..............#",  // 8
    "##.....#.......#",  // 9: top step, floating block
    "###............#",  // 10
    "####.....#..#..#",  // 11: pillars begin
    "#####....#..#..#",  // 12
    "######...#..#..#",  // 13: bottom step
    "################",  // 14: floor
};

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

// ---------------------------------------------------------------------------------------
// Start values

// The whole record of both actors as the replay prints it, for before/after comparisons.
std::string recordOf(const Level1& stage) {
  Trace trace;
  trace.player(stage.player);
  trace.enemy(stage.enemy);
  return trace.text;
}

// Fields that load gives both actors alike.
void expectSharedStart(const Actor& actor) {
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
    SCOPED_TRACE("hero");
    expectSharedStart(hero);
  }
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

// ---------------------------------------------------------------------------------------
// The sword hit test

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

// ---------------------------------------------------------------------------------------
// Stage one's frame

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

std::string scriptPath() {
  return std::string(OSTREVANNE_SOURCE_DIR) + "/tests/scripts/kill-enemy.txt";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(StageOneUpdate, StaysOnStageOneThroughTheKill) {
  Script script;
  ASSERT_TRUE(script.parse(readFile(scriptPath()))) << script.error;

  GameHarness game;
  Level1& stage = game.stage();
  std::vector<int> ticksNotStaying;
  int tick = 0;
  for (const ScriptLine& line : script.lines) {
    for (std::uint32_t n = 0; n < line.count; ++n) {
      ++tick;
      if (game.shell->currentIndex == 0) {
        game.pass(line.keys);
      } else if (stage.update(game.window, line.keys) != -1) {
        ticksNotStaying.push_back(tick);
      }
    }
  }
  EXPECT_EQ(game.shell->currentIndex, 1);
  EXPECT_EQ(stage.enemy.health, 0) << "the script kills the enemy";

  // Every key at once, the one that leaves the title screen among them.
  const KeyState all =
      keysOf({sf::Keyboard::Return, sf::Keyboard::Escape, sf::Keyboard::A, sf::Keyboard::S,
              sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Down});
  for (int i = 0; i < 20; ++i) {
    ++tick;
    if (stage.update(game.window, all) != -1) {
      ticksNotStaying.push_back(tick);
    }
  }
  EXPECT_TRUE(ticksNotStaying.empty());
}

// ---------------------------------------------------------------------------------------
// The kill, through the replay tool

// Just enough JSON for the replay's records.
struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = kNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> fields;

  const Json& operator[](const std::string& name) const {
    for (const auto& [key, value] : fields) {
      if (key == name) {
        return value;
      }
    }
    ADD_FAILURE() << "no field \"" << name << "\"";
    static const Json none;
    return none;
  }
  const Json& operator[](std::size_t index) const {
    if (index < items.size()) {
      return items[index];
    }
    ADD_FAILURE() << "no item " << index;
    static const Json none;
    return none;
  }
  std::int64_t asInt() const { return static_cast<std::int64_t>(number); }
  float asFloat() const { return static_cast<float>(number); }

  bool operator==(const Json& o) const {
    return kind == o.kind && boolean == o.boolean && number == o.number && text == o.text &&
           items == o.items && fields == o.fields;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& line) : s(line) {}

  bool read(Json& out) { return value(out) && (skip(), at == s.size()); }

 private:
  void skip() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r')) {
      ++at;
    }
  }
  bool eat(char c) {
    skip();
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool word(const char* w, Json& out, Json::Kind kind, bool b) {
    const std::string ws(w);
    if (s.compare(at, ws.size(), ws) != 0) {
      return false;
    }
    at += ws.size();
    out.kind = kind;
    out.boolean = b;
    return true;
  }
  bool string(std::string& out) {
    if (!eat('"')) {
      return false;
    }
    while (at < s.size() && s[at] != '"') {
      out += s[at++];
    }
    return eat('"');
  }
  bool value(Json& out) {
    skip();
    if (at >= s.size()) {
      return false;
    }
    const char c = s[at];
    if (c == '{') {
      ++at;
      out.kind = Json::kObject;
      if (eat('}')) {
        return true;
      }
      do {
        std::string key;
        Json item;
        if (!string(key) || !eat(':') || !value(item)) {
          return false;
        }
        out.fields.emplace_back(std::move(key), std::move(item));
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++at;
      out.kind = Json::kArray;
      if (eat(']')) {
        return true;
      }
      do {
        Json item;
        if (!value(item)) {
          return false;
        }
        out.items.push_back(std::move(item));
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.kind = Json::kString;
      return string(out.text);
    }
    if (c == 't') {
      return word("true", out, Json::kBool, true);
    }
    if (c == 'f') {
      return word("false", out, Json::kBool, false);
    }
    if (c == 'n') {
      return word("null", out, Json::kNull, false);
    }
    const char* begin = s.c_str() + at;
    char* end = nullptr;
    out.kind = Json::kNumber;
    out.number = std::strtod(begin, &end);
    at += static_cast<std::size_t>(end - begin);
    return end != begin;
  }

  const std::string& s;
  std::size_t at = 0;
};

// A rectangle of screen pixels, right and bottom exclusive.
struct ScreenRect {
  int left, top, right, bottom;
  bool contains(int px, int py) const {
    return px >= left && px < right && py >= top && py < bottom;
  }
};

// Where an actor's sprite lands in the 512x480 frame: the world view is drawn two to one,
// and a mirrored sprite reaches to the left of its position.
ScreenRect drawnRect(const Json& actor) {
  const Json& sprite = actor["sprite"];
  const int x = static_cast<int>(sprite["x"].asInt());
  const int y = static_cast<int>(sprite["y"].asInt());
  const int w = static_cast<int>(sprite["rect"][2].asInt());
  const int h = static_cast<int>(sprite["rect"][3].asInt());
  const int left = sprite["scaleX"].number < 0 ? x - w : x;
  return {2 * left, 2 * y, 2 * (left + w), 2 * (y + h)};
}

bool overlaps(const Json& player, const Json& enemy) {
  return player["swordLeft"].asInt() <= enemy["boxRight"].asInt() &&
         player["swordRight"].asInt() >= enemy["boxLeft"].asInt() &&
         player["swordTop"].asInt() <= enemy["boxBottom"].asInt() &&
         player["swordBottom"].asInt() >= enemy["boxTop"].asInt();
}

// kill-enemy.txt run once through the replay tool, with the frames around the kill saved.
class StageOneKillScript : public ::testing::Test {
 protected:
  // The script's thrust is seen on tick 141; its second frame is drawn from tick 147 on,
  // and the next tick's hit test finds it.
  static constexpr int kThrustTick = 141;
  static constexpr int kKillTick = 148;
  static constexpr int kLastTick = 240;

  static void SetUpTestSuite() {
    dir = std::filesystem::temp_directory_path() /
          ("ostrevanne-stage-one-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    killFrame = (dir / "kill.png").string();
    afterFrame = (dir / "after.png").string();
    const std::string tracePath = (dir / "trace.jsonl").string();
    const std::string errorPath = (dir / "stderr.txt").string();
    const std::string command = std::string("\"") + OSTREVANNE_REPLAY + "\" --shot " +
                                std::to_string(kKillTick) + "=\"" + killFrame + "\" --shot " +
                                std::to_string(kKillTick + 1) + "=\"" + afterFrame + "\" \"" +
                                scriptPath() + "\" >\"" + tracePath + "\" 2>\"" + errorPath + "\"";
    status = std::system(command.c_str());
    errors = readFile(errorPath);

    records.clear();
    std::istringstream lines(readFile(tracePath));
    std::string line;
    while (std::getline(lines, line)) {
      Json record;
      if (!JsonReader(line).read(record)) {
        parseError = "unreadable trace line: " + line;
        break;
      }
      records.push_back(std::move(record));
    }
  }

  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

  void SetUp() override {
    ASSERT_EQ(status, 0) << errors;
    ASSERT_TRUE(parseError.empty()) << parseError;
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kLastTick));
  }

  static const Json& at(int tick) { return records[static_cast<std::size_t>(tick - 1)]; }
  static const Json& enemyAt(int tick) { return at(tick)["enemy"]; }
  static const Json& playerAt(int tick) { return at(tick)["player"]; }

  static inline std::filesystem::path dir;
  static inline std::string killFrame;
  static inline std::string afterFrame;
  static inline int status = -1;
  static inline std::string errors;
  static inline std::string parseError;
  static inline std::vector<Json> records;
};

TEST_F(StageOneKillScript, TheThrustsSecondFrameKillsOnTheTickAfterItIsDrawn) {
  // The hero stands on the floor facing the top step; the enemy sits still on that step.
  const Json& hero = playerAt(kThrustTick);
  EXPECT_TRUE(hero["attacking"].boolean);
  EXPECT_FALSE(hero["crouching"].boolean);
  EXPECT_FALSE(hero["facingRight"].boolean);
  EXPECT_EQ(hero["y"].asFloat(), 224.0f);
  EXPECT_FALSE(playerAt(kThrustTick - 1)["attacking"].boolean);
  EXPECT_EQ(enemyAt(kThrustTick)["y"].asFloat(), 208.0f);
  EXPECT_TRUE(enemyAt(kThrustTick)["onGround"].boolean);

  // Frame 0 of the thrust overlaps the enemy as well but takes nothing.
  for (int tick = kThrustTick; tick < kKillTick - 1; ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_EQ(playerAt(tick)["frame"].asInt(), 0);
    EXPECT_TRUE(overlaps(playerAt(tick), enemyAt(tick)));
    EXPECT_EQ(enemyAt(tick + 1)["health"].asInt(), 1);
  }

  // Tick 147 draws the second frame; its sword box meets the body box.
  const Json& drawn = playerAt(kKillTick - 1);
  EXPECT_EQ(drawn["frame"].asInt(), 1);
  EXPECT_TRUE(drawn["attacking"].boolean);
  EXPECT_TRUE(overlaps(drawn, enemyAt(kKillTick - 1)));
  EXPECT_EQ(enemyAt(kKillTick - 1)["health"].asInt(), 1);
  EXPECT_FALSE(enemyAt(kKillTick - 1)["hitLatched"].boolean);
  EXPECT_FALSE(enemyAt(kKillTick - 1)["swordOverlap"].boolean);

  const Json& killed = enemyAt(kKillTick);
  EXPECT_EQ(killed["health"].asInt(), 0);
  EXPECT_TRUE(killed["hitLatched"].boolean);
  EXPECT_TRUE(killed["swordOverlap"].boolean);
  // The enemy still took its step on the killing tick.
  EXPECT_EQ(killed["hopTimer"].asInt(), enemyAt(kKillTick - 1)["hopTimer"].asInt() + 1);
}

TEST_F(StageOneKillScript, TheDeadEnemyStaysAsItWasAndTheStageGoesOn) {
  for (int tick = kKillTick + 1; tick <= kLastTick; ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_TRUE(enemyAt(tick) == enemyAt(kKillTick));
    EXPECT_EQ(at(tick)["level"].asInt(), 1);
    EXPECT_TRUE(at(tick)["open"].boolean);
  }
  // The hero plays on: it walks away at the end.
  EXPECT_GT(playerAt(kLastTick)["x"].asFloat(), playerAt(kKillTick)["x"].asFloat());
}

TEST_F(StageOneKillScript, ASecondThrustThroughTheLastPositionMeetsNothing) {
  int start = 0;
  for (int tick = kKillTick + 1; tick <= kLastTick && start == 0; ++tick) {
    if (playerAt(tick)["attacking"].boolean && !playerAt(tick - 1)["attacking"].boolean) {
      start = tick;
    }
  }
  ASSERT_NE(start, 0) << "the script has no second thrust";

  // Its second frame lies over the box where the enemy died, as the first one did.
  int framesOverTheSpot = 0;
  for (int tick = start; tick <= kLastTick && playerAt(tick)["attacking"].boolean; ++tick) {
    if (playerAt(tick)["frame"].asInt() == 1 && overlaps(playerAt(tick), enemyAt(tick))) {
      ++framesOverTheSpot;
    }
  }
  EXPECT_GT(framesOverTheSpot, 0) << "the second thrust no longer reaches the spot";
  EXPECT_EQ(enemyAt(kLastTick)["health"].asInt(), 0);
  EXPECT_TRUE(enemyAt(kLastTick) == enemyAt(kKillTick));
}

TEST_F(StageOneKillScript, TheEnemyIsDrawnOnTheKillingTickAndNeverAfter) {
  sf::Image kill;
  sf::Image after;
  ASSERT_TRUE(kill.loadFromFile(killFrame));
  ASSERT_TRUE(after.loadFromFile(afterFrame));
  ASSERT_EQ(kill.getSize(), sf::Vector2u(512, 480));
  ASSERT_EQ(after.getSize(), sf::Vector2u(512, 480));

  // The enemy's last sprite, less what the hero covers; it lies over empty cells, so
  // without the enemy the window's green shows there.
  const ScreenRect enemy = drawnRect(enemyAt(kKillTick));
  const ScreenRect heroOnKill = drawnRect(playerAt(kKillTick));
  const ScreenRect heroAfter = drawnRect(playerAt(kKillTick + 1));
  int seen = 0;
  int enemyPixels = 0;
  int leftOver = 0;
  for (int py = enemy.top; py < enemy.bottom; ++py) {
    for (int px = enemy.left; px < enemy.right; ++px) {
      if (heroOnKill.contains(px, py) || heroAfter.contains(px, py)) {
        continue;
      }
      ASSERT_EQ(kRoom[py / 32][px / 32], '.') << "the enemy's spot is not open room";
      ++seen;
      const unsigned x = static_cast<unsigned>(px);
      const unsigned y = static_cast<unsigned>(py);
      if (kill.getPixel(x, y) != sf::Color::Green) {
        ++enemyPixels;
      }
      if (after.getPixel(x, y) != sf::Color::Green) {
        ++leftOver;
      }
    }
  }
  ASSERT_GT(seen, 16 * 16) << "the hero hides the enemy's spot";
  EXPECT_GT(enemyPixels, 0) << "the enemy is missing from the killing tick's frame";
  EXPECT_EQ(leftOver, 0) << "the enemy is still drawn the tick after the kill";
}

}  // namespace
