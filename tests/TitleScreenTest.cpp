#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "levels/Level0.h"

// The title screen run by the whole game, pass by pass. Counted in passes p from 1; the
// title phase starts on pass 202, so title tick t is p - 201.

namespace {

using Calls = std::vector<std::string>;

constexpr int kFirstTitlePass = 202;
constexpr int kCycle = 4048 - 519;  // ticks from one restart to the next

const Calls kRestartCalls{"stop", "offset 8.556", "play"};

// The state after pass p, as the title screen's timetable has it.
struct Expected {
  int splashTicks;
  int titleTicks;
  int starDelay;
  int starFrame;
  float titleY;
  Calls music;
};

Expected expectedAfter(int p) {
  if (p < kFirstTitlePass) {
    return {p <= 200 ? 200 - p : -1, 0, 0, 0, 146.0f, p == 200 ? Calls{"play"} : Calls{}};
  }
  const int t = p - (kFirstTitlePass - 1);
  const bool restart = t >= 4048 && (t - 4048) % kCycle == 0;
  const int k = t < 4048 ? t : 519 + (t - 4048) % kCycle;
  float y = 146.0f;
  if (k > 2591) {
    y = 53.0f - 0.25f * static_cast<float>(k - 2591);
  } else if (k > 891) {
    y = 53.0f;
  } else if (k > 519) {
    y = 146.0f - 0.25f * static_cast<float>(k - 519);
  }
  return {-1, k, 16 - (t - 1) % 17, ((t - 1) / 17 + 1) % 4, y, restart ? kRestartCalls : Calls{}};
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
  int restarts = 0;
  for (int p = 1; p <= 12000; ++p) {
    game.pass();
    const Expected want = expectedAfter(p);
    const Level0& t = title();
    const sf::IntRect rect = t.starsSprite.getTextureRect();
    const bool matches =
        t.splashTicks == want.splashTicks && t.titleTicks == want.titleTicks &&
        t.starDelay == want.starDelay && t.starFrame == want.starFrame && t.titleY == want.titleY &&
        game.music.calls == want.music && t.titleX == 20 && t.scrollPauseY == 53 &&
        game.shell->currentIndex == 0 &&
        (p < kFirstTitlePass || (rect == sf::IntRect(256 * want.starFrame, 0, 256, 240) &&
                                 t.titleSprite.getPosition() == sf::Vector2f(20.0f, want.titleY)));
    if (!matches) {
      ADD_FAILURE() << "pass " << p << ": splashTicks " << t.splashTicks << " (want "
                    << want.splashTicks << "), titleTicks " << t.titleTicks << " (want "
                    << want.titleTicks << "), starDelay " << t.starDelay << " (want "
                    << want.starDelay << "), starFrame " << t.starFrame << " (want "
                    << want.starFrame << "), titleY " << t.titleY << " (want " << want.titleY
                    << "), title at " << t.titleSprite.getPosition().y << ", stars at " << rect.left
                    << ", " << game.music.calls.size() << " music calls (want " << want.music.size()
                    << ")";
      return;
    }
    restarts += game.music.calls == kRestartCalls;
  }
  EXPECT_EQ(restarts, 3);
}

TEST_F(TitleScreenTest, TitleRestsAtExactly53AndComesBackAtItsStartOnTick4048) {
  passesTo(kFirstTitlePass - 1 + 891);
  EXPECT_EQ(title().titleY, 53.0f);
  passesTo(kFirstTitlePass - 1 + 2591);
  EXPECT_EQ(title().titleY, 53.0f);
  passesTo(kFirstTitlePass - 1 + 2592);
  EXPECT_EQ(title().titleY, 52.75f);
  passesTo(kFirstTitlePass - 1 + 4047);
  EXPECT_EQ(title().titleY, -311.0f);
  EXPECT_TRUE(game.music.calls.empty());

  passesTo(kFirstTitlePass - 1 + 4048);
  EXPECT_EQ(game.music.calls, kRestartCalls);
  EXPECT_EQ(title().titleTicks, 519);
  EXPECT_EQ(title().titleSprite.getPosition(), sf::Vector2f(20.0f, 146.0f));
  passesTo(kFirstTitlePass - 1 + 4049);
  EXPECT_EQ(title().titleY, 145.75f);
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
  EXPECT_EQ(worldPixel(30, 150), kStars[expectedAfter(passesRun).starFrame]);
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
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

}  // namespace
