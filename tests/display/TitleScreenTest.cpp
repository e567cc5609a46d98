#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "levels/Level0.h"

// The title screen run by the whole game, pass by pass. Counted in passes p from 1; the
// title phase starts on pass 202, so title tick t is p - 201.

namespace {

using Calls = std::vector<std::string>;

constexpr int kFirstTitlePass = 202;

const Calls kRestartCalls{"stop", "offset 8.556", "play"};

// The title screen's state after pass p, at the ends of each phase of its timetable: the
// splash counts down from 200 and starts the music on pass 200; the stars change frame
// every 17 ticks; the title rests at 146 to tick 519, scrolls up a quarter a tick to 53 on
// tick 891, rests at exactly 53 to 2591, scrolls away, and on tick 4048 (and every 3529 ticks
// after) the music restarts and the title with it, from tick 519.
struct TimetableRow {
  int pass;
  int splashTicks;
  int titleTicks;
  int starDelay;
  int starFrame;
  float titleY;
};
const TimetableRow kTimetable[] = {
    {1, 199, 0, 0, 0, 146.0f},       {2, 198, 0, 0, 0, 146.0f},
    {199, 1, 0, 0, 0, 146.0f},       {200, 0, 0, 0, 0, 146.0f},
    {201, -1, 0, 0, 0, 146.0f},      {202, -1, 1, 16, 1, 146.0f},
    {203, -1, 2, 15, 1, 146.0f},     {218, -1, 17, 0, 1, 146.0f},
    {219, -1, 18, 16, 2, 146.0f},    {236, -1, 35, 16, 3, 146.0f},
    {253, -1, 52, 16, 0, 146.0f},    {720, -1, 519, 8, 3, 146.0f},
    {721, -1, 520, 7, 3, 145.75f},   {1092, -1, 891, 10, 1, 53.0f},
    {1093, -1, 892, 9, 1, 53.0f},    {2792, -1, 2591, 10, 1, 53.0f},
    {2793, -1, 2592, 9, 1, 52.75f},  {4248, -1, 4047, 16, 3, -311.0f},
    {4249, -1, 519, 15, 3, 146.0f},  {4250, -1, 520, 14, 3, 145.75f},
    {7777, -1, 4047, 6, 2, -311.0f}, {7778, -1, 519, 5, 2, 146.0f},
    {7779, -1, 520, 4, 2, 145.75f},  {11306, -1, 4047, 13, 2, -311.0f},
    {11307, -1, 519, 12, 2, 146.0f}, {12000, -1, 1212, 16, 3, 53.0f},
};

// The passes that make music calls; every other pass makes none.
Calls musicOfPass(int p) {
  if (p == 200) {
    return {"play"};
  }
  if (p == 4249 || p == 7778 || p == 11307) {
    return kRestartCalls;
  }
  return {};
}

// Pictures of the test's own, so that every frame shows what was drawn: a plain logo, four
// star frames of four colours, a small title block and a cliff over the lower third.
const sf::Color kLogo(255, 0, 255);
const sf::Color kStars[4] = {{0, 0, 60}, {0, 0, 120}, {0, 0, 180}, {0, 0, 240}};
const sf::Color kTitle(255, 128, 0);
const sf::Color kCliff(128, 64, 0);
constexpr unsigned kCliffTop = 160;

class TitleScreenTest : public ::testing::Test {
 protected:
  Level0& title() { return game.shell->titleScreen; }

  void givePictures() {
    sf::Image logo;
    logo.create(256, 240, kLogo);
    sf::Image stars;
    stars.create(1024, 240);
    for (unsigned x = 0; x < 1024; ++x) {
      for (unsigned y = 0; y < 240; ++y) {
        stars.setPixel(x, y, kStars[x / 256]);
      }
    }
    sf::Image titlePicture;
    titlePicture.create(64, 32, kTitle);
    sf::Image cliff;
    cliff.create(256, 240, sf::Color::Transparent);
    for (unsigned x = 0; x < 256; ++x) {
      for (unsigned y = kCliffTop; y < 240; ++y) {
        cliff.setPixel(x, y, kCliff);
      }
    }
    Level0& t = title();
    t.logoTexture.loadFromImage(logo);
    t.starsTexture.loadFromImage(stars);
    t.titleTexture.loadFromImage(titlePicture);
    t.cliffTexture.loadFromImage(cliff);
    t.logoSprite.setTexture(t.logoTexture, true);
    t.starsSprite.setTexture(t.starsTexture, true);
    t.titleSprite.setTexture(t.titleTexture, true);
    t.cliffSprite.setTexture(t.cliffTexture, true);
  }

  // Runs up to pass p; only pass p is drawn, which is all its frame needs.
  void passesTo(int p) {
    while (passesRun < p) {
      game.window.setDrawing(passesRun + 1 == p);
      game.pass();
      ++passesRun;
    }
  }

  // A world pixel of the last frame; from the second pass on it is 2x2 window pixels.
  sf::Color worldPixel(unsigned x, unsigned y) const {
    return game.window.getTexture().copyToImage().getPixel(2 * x + 1, 2 * y + 1);
  }

  GameHarness game;
  int passesRun = 0;
};

TEST_F(TitleScreenTest, FollowsItsTimetableThroughThreeRestarts) {
  game.window.setDrawing(false);
  const TimetableRow* row = std::begin(kTimetable);
  int restarts = 0;
  for (int p = 1; p <= 12000; ++p) {
    game.pass();
    const Level0& t = title();
    // On every pass: the music calls of that pass only, the fixed values, and the sprites
    // where the state puts them.
    const sf::IntRect rect = t.starsSprite.getTextureRect();
    const bool consistent =
        game.music.calls == musicOfPass(p) && t.titleX == 20 && t.scrollPauseY == 53 &&
        game.shell->currentIndex == 0 &&
        (p < kFirstTitlePass || (rect == sf::IntRect(256 * t.starFrame, 0, 256, 240) &&
                                 t.titleSprite.getPosition() == sf::Vector2f(20.0f, t.titleY)));
    if (!consistent) {
      ADD_FAILURE() << "pass " << p << ": " << game.music.calls.size() << " music calls, titleX "
                    << t.titleX << ", scrollPauseY " << t.scrollPauseY << ", level "
                    << game.shell->currentIndex << ", title at " << t.titleSprite.getPosition().y
                    << " for " << t.titleY << ", stars at " << rect.left << " for frame "
                    << t.starFrame;
      return;
    }
    restarts += game.music.calls == kRestartCalls;
    if (row != std::end(kTimetable) && row->pass == p) {
      SCOPED_TRACE(::testing::Message() << "pass " << p);
      EXPECT_EQ(t.splashTicks, row->splashTicks);
      EXPECT_EQ(t.titleTicks, row->titleTicks);
      EXPECT_EQ(t.starDelay, row->starDelay);
      EXPECT_EQ(t.starFrame, row->starFrame);
      EXPECT_EQ(t.titleY, row->titleY);
      ++row;
    }
  }
  EXPECT_EQ(row, std::end(kTimetable));
  EXPECT_EQ(restarts, 3);
}

TEST_F(TitleScreenTest, FramesShowTheSplashThenStarsTitleAndCliff) {
  givePictures();
  passesTo(1);
  // The first frame is drawn 1:1: the logo fills only the top-left quarter.
  const sf::Image first = game.window.getTexture().copyToImage();
  EXPECT_EQ(first.getPixel(255, 239), kLogo);
  EXPECT_EQ(first.getPixel(256, 240), sf::Color::Green);

  passesTo(kFirstTitlePass - 1);
  EXPECT_EQ(worldPixel(0, 0), kLogo);
  EXPECT_EQ(worldPixel(255, 239), kLogo);

  passesTo(kFirstTitlePass);
  EXPECT_EQ(worldPixel(5, 5), kStars[1]);
  EXPECT_EQ(worldPixel(30, 150), kTitle);
  // The cliff is drawn over the title picture.
  EXPECT_EQ(worldPixel(30, kCliffTop + 2), kCliff);
  EXPECT_EQ(worldPixel(200, 150), kStars[1]);

  // Star frames change on title ticks 1, 18, 35, 52, ...
  const struct {
    int tick;
    int frame;
  } stars[] = {{17, 1}, {18, 2}, {34, 2}, {35, 3}, {52, 0}, {69, 1}};
  for (const auto& s : stars) {
    passesTo(kFirstTitlePass - 1 + s.tick);
    EXPECT_EQ(worldPixel(5, 5), kStars[s.frame]) << "title tick " << s.tick;
  }

  // Just before the restart the title is far above the view; on the restart it is back.
  passesTo(kFirstTitlePass - 1 + 4047);
  EXPECT_EQ(worldPixel(30, 150), kStars[3]);
  passesTo(kFirstTitlePass - 1 + 4048);
  EXPECT_EQ(worldPixel(30, 147), kTitle);
  EXPECT_EQ(worldPixel(30, kCliffTop + 2), kCliff);
}

struct ReturnCase {
  const char* name;
  int passesBefore;
};

void PrintTo(const ReturnCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleReturnTest : public TitleScreenTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(TitleReturnTest, ReturnLeavesForStageOneDrawingNothing) {
  givePictures();
  passesTo(GetParam().passesBefore);
  const Level0& t = title();
  const int splashTicks = t.splashTicks;
  const int titleTicks = t.titleTicks;
  const int starDelay = t.starDelay;
  const int starFrame = t.starFrame;
  const float titleY = t.titleY;
  const sf::IntRect rect = t.starsSprite.getTextureRect();

  game.pass({sf::Keyboard::Return});
  EXPECT_EQ(game.shell->currentIndex, 1);
  EXPECT_EQ(game.music.calls, Calls{"stop"});  // the unload's, and nothing else
  const sf::Image frame = game.window.getTexture().copyToImage();
  bool green = true;
  for (unsigned y = 0; y < frame.getSize().y && green; ++y) {
    for (unsigned x = 0; x < frame.getSize().x && green; ++x) {
      green = frame.getPixel(x, y) == sf::Color::Green;
    }
  }
  EXPECT_TRUE(green) << "the leaving pass drew something";
  EXPECT_EQ(t.splashTicks, splashTicks);
  EXPECT_EQ(t.titleTicks, titleTicks);
  EXPECT_EQ(t.starDelay, starDelay);
  EXPECT_EQ(t.starFrame, starFrame);
  EXPECT_EQ(t.titleY, titleY);
  EXPECT_EQ(t.starsSprite.getTextureRect(), rect);
}

INSTANTIATE_TEST_SUITE_P(
    TitleReturn, TitleReturnTest,
    ::testing::Values(ReturnCase{"OnTheFirstPass", 0}, ReturnCase{"DuringTheSplash", 150},
                      ReturnCase{"WhenTheMusicWouldStart", 199},
                      ReturnCase{"OnTheFirstTitleFrame", kFirstTitlePass - 1},
                      ReturnCase{"InTheTitlePhase", 1000},
                      ReturnCase{"WhenTheTitleWouldRestart", kFirstTitlePass - 1 + 4047}),
    [](const ::testing::TestParamInfo<ReturnCase>& test) { return test.param.name; });

}  // namespace
