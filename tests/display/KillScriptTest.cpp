// The kill script (tests/scripts/kill-enemy.txt): in process, where the stage never asks to
// leave; and through the replay tool, its trace around the kill and the frames saved there.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "ReplayRun.h"
#include "StageOne.h"
#include "TestSupport.h"
#include "levels/Level1.h"
#include "session/Script.h"

namespace {

TEST(StageOneUpdate, StaysOnStageOneThroughTheKill) {
  Script script;
  ASSERT_TRUE(script.parse(readFile(killScriptPath()))) << script.error;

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
    scratch = std::make_unique<ScratchDir>();
    killFrame = (scratch->path / "kill.png").string();
    afterFrame = (scratch->path / "after.png").string();
    // The tool of the build tree draws the source tree's own pictures.
    ReplayOptions options;
    const ReplayOutcome run =
        runReplay(scratch->path,
                  {"--shot", std::to_string(kKillTick) + "=" + killFrame, "--shot",
                   std::to_string(kKillTick + 1) + "=" + afterFrame, killScriptPath()},
                  options);
    status = run.status;
    errors = run.err;
    parseError = readRecords(run.out, records);
  }

  static void TearDownTestSuite() { scratch.reset(); }

  void SetUp() override {
    ASSERT_EQ(status, 0) << errors;
    ASSERT_TRUE(parseError.empty()) << parseError;
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kLastTick));
  }

  static const Json& at(int tick) { return records[static_cast<std::size_t>(tick - 1)]; }
  static const Json& enemyAt(int tick) { return at(tick)["enemy"]; }
  static const Json& playerAt(int tick) { return at(tick)["player"]; }

  static inline std::unique_ptr<ScratchDir> scratch;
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
