// Where the world's picture goes in windows of every shape: the largest whole scale that
// fits, centred; a fractional one only below the world's own size. Which presses at rest
// are the desktop's repeat.

#include <gtest/gtest.h>

#include "window/GameWindow.h"
#include "window/KeyRepeats.h"

namespace {

TEST(GameWindowFit, LargestWholeScaleCentred) {
  struct Case {
    unsigned width, height;
    float scale, left, top;
  };
  const Case cases[] = {
      {512, 480, 2, 0, 0},       // the defined window: 2x, filling it
      {256, 240, 1, 0, 0},       // --scale 1
      {768, 720, 3, 0, 0},       // --scale 3
      {2048, 1920, 8, 0, 0},     // --scale 8
      {900, 480, 2, 194, 0},     // wider: bars left and right
      {512, 700, 2, 0, 110},     // taller: bars above and below
      {1024, 960, 4, 0, 0},      //
      {1280, 1024, 4, 128, 32},  // a full screen of 1280x1024
      {1920, 1080, 4, 448, 60},  //
      {767, 719, 2, 127, 119},   // one pixel short of 3x in each direction
      {513, 481, 2, 0, 0},       // a remainder of one pixel stays on the right and bottom
      {128, 120, 0.5f, 0, 0},    // below 1x the scale is fractional
      {200, 240, 200.0f / 256, 0, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const GameWindow::Picture p = GameWindow::fit({c.width, c.height});
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.origin.x, c.left);
    EXPECT_EQ(p.origin.y, c.top);
  }
}

TEST(KeyRepeats, APressSoonAfterItsKeysReleaseAtRestIsTheRepeats) {
  using K = sf::Keyboard;
  using ms = std::chrono::milliseconds;
  const auto key = [](sf::Event::EventType type, K::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
  };
  const sf::Event releaseP = key(sf::Event::KeyReleased, K::P);
  const sf::Event pressP = key(sf::Event::KeyPressed, K::P);
  struct Case {
    const char* name;
    sf::Event press;
    ms after;  // the release of P
    bool resting;
    bool repeats;
  };
  const Case cases[] = {
      {"at once, at rest", pressP, ms(0), true, true},
      {"just under the gap", pressP, ms(9), true, true},
      {"at the gap: a hand's", pressP, ms(10), true, false},
      {"at once, in play: a script's quick press", pressP, ms(0), false, false},
      {"another key at once", key(sf::Event::KeyPressed, K::Q), ms(0), true, false},
      {"a key SFML does not know", key(sf::Event::KeyPressed, K::Unknown), ms(0), true, false},
  };
  const KeyRepeats::Clock::time_point start{std::chrono::hours(1)};
  for (const Case& c : cases) {
    KeyRepeats repeats;
    EXPECT_FALSE(repeats.repeats(releaseP, c.resting, start)) << c.name;
    EXPECT_EQ(repeats.repeats(c.press, c.resting, start + c.after), c.repeats) << c.name;
  }
  // A press with no release before it is a hand's, and a release is never dropped.
  KeyRepeats fresh;
  EXPECT_FALSE(fresh.repeats(pressP, true, start));
  EXPECT_FALSE(fresh.repeats(releaseP, true, start));
  // Any other event holds no key, whatever its bytes say.
  sf::Event moved{};
  moved.type = sf::Event::MouseMoved;
  moved.mouseMove.x = static_cast<int>(K::P);
  EXPECT_FALSE(fresh.repeats(moved, true, start + ms(1)));
}

}  // namespace
