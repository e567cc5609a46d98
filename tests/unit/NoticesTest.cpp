// The live window's notices and the title's prompt: when each shows and for how long.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

#include "GlyphSheets.h"
#include "overlay/Notices.h"
#include "overlay/PixelText.h"
#include "overlay/TitlePrompt.h"

namespace {

using namespace std::chrono_literals;
using Clock = Notices::Clock;

TEST(Notices, EachShowsTwoSecondsFromItsFirstDrawingAndThreeAtMost) {
  Notices notices(blankText());
  const Clock::time_point start = Clock::now();
  for (const char* text : {"VOLUME 90%", "VOLUME 80%", "MUTED", "PAD 1 CONNECTED"}) {
    notices.show(text);
  }
  // Shown while the game was slow to draw: their time has not begun.
  EXPECT_EQ(notices.count(start), 3u);
  EXPECT_EQ(notices.count(start + 1900ms), 3u);
  notices.show("SCREENSHOT SAVED");  // the oldest makes room
  EXPECT_EQ(notices.count(start + 1950ms), 3u);
  EXPECT_EQ(notices.count(start + 2s), 1u);
  EXPECT_EQ(notices.count(start + 3949ms), 1u);
  EXPECT_EQ(notices.count(start + 3950ms), 0u);
}

TEST(Notices, LongOnesMakeRoomSoThatTheStackKeepsAboveThePauseSign) {
  // Lines of five-wide letters in the world's width less the insets (248): 41 letters.
  const std::string line(41, 'E');
  const std::string four = line + line + line + line;
  struct Case {
    std::vector<std::string> shown;
    std::size_t left;
  };
  const Case cases[] = {
      {{"A", "B", "C"}, 3},   {{four, line + line, line + line}, 3},  // 8 lines in all
      {{four, four}, 2},      {{four, four, "A"}, 2},                 // the first goes
      {{"A", four, four}, 2}, {{four + four, "A"}, 2},  // cut at 4 lines, so it counts 4
  };
  for (const Case& c : cases) {
    Notices notices(fiveWideText());
    for (const std::string& text : c.shown) {
      notices.show(text);
    }
    EXPECT_EQ(notices.count(Clock::now()), c.left) << c.shown.size() << " shown";
  }
}

TEST(Notices, TurnedOffShowNone) {
  Notices notices(blankText());
  notices.enabled = false;
  notices.show("MUTED");
  EXPECT_EQ(notices.count(Clock::now()), 0u);
}

TEST(TitlePrompt, ShowsOnceTheTitleIsInViewAndEightSecondsWithoutAKey) {
  TitlePrompt prompt(blankText());
  const Clock::time_point start = Clock::now();
  prompt.follow(false, true, start);  // the stage, or a pause
  EXPECT_FALSE(prompt.due(start + 60s));
  prompt.follow(true, true, start + 1s);
  EXPECT_FALSE(prompt.due(start + 8999ms));
  EXPECT_TRUE(prompt.due(start + 9s));
  prompt.keyPressed(start + 10s);
  EXPECT_FALSE(prompt.due(start + 17999ms));
  EXPECT_TRUE(prompt.due(start + 18s));
  // Back on the title after a pause: the wait begins again.
  prompt.follow(false, true, start + 20s);
  prompt.follow(true, true, start + 21s);
  EXPECT_FALSE(prompt.due(start + 28s));
  prompt.follow(true, true, start + 29s);
  EXPECT_TRUE(prompt.due(start + 29s));
}

TEST(TitlePrompt, WaitsForTheTitleUnderAnEmptySkyAndKeepsItOnceSeen) {
  TitlePrompt prompt(blankText());
  const Clock::time_point start = Clock::now();
  prompt.follow(true, false, start);
  prompt.follow(true, false, start + 12s);
  EXPECT_FALSE(prompt.due(start + 12s));  // long past the wait, the title not yet up
  prompt.follow(true, true, start + 18s);
  EXPECT_TRUE(prompt.due(start + 18s));
  // The title rising off and starting over: the prompt stays.
  prompt.follow(true, false, start + 60s);
  EXPECT_TRUE(prompt.due(start + 60s));
  // Left and back: the title must come into view again.
  prompt.follow(false, false, start + 61s);
  prompt.follow(true, false, start + 62s);
  EXPECT_FALSE(prompt.due(start + 80s));
}

TEST(PixelText, WrapsWithinTheWidthAndCutsPastTheLines) {
  struct Case {
    const char* text;
    int most;  // pixels: 29 holds five letters (5 * 5 + 4 gaps)
    std::size_t lines;
    std::vector<std::string> wanted;
  };
  const std::string longName(3000, 'E');
  const Case cases[] = {
      {"PAD ON", 29, 3, {"PAD", "ON"}},
      {"ABCDE", 29, 3, {"ABCDE"}},  // exactly the width
      {"AB CD", 29, 3, {"AB CD"}},  // 11 + 4 + 11 + gaps: 29
      {"AB CDE", 29, 3, {"AB", "CDE"}},
      {"ABCDEFGH", 29, 3, {"ABCDE", "FGH"}},  // a word wider than a line is broken
      {"A\nB", 29, 3, {"A", "B"}},            // its own lines kept
      {"  A  B  ", 29, 3, {"A  B"}},          // spaces kept between words, not around
      {"", 29, 3, {""}},
      {"AB CD EF GH", 23, 2, {"AB", "C..."}},  // past the lines: the last kept ends in ...
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fiveWideText().wrapped(c.text, c.most, c.lines), c.wanted) << '"' << c.text << '"';
  }
  const std::vector<std::string> name = fiveWideText().wrapped(longName, 248, 4);
  ASSERT_EQ(name.size(), 4u);
  for (const std::string& line : name) {
    EXPECT_LE(fiveWideText().width(line), 248);
  }
  EXPECT_EQ(name.back().substr(name.back().size() - 3), "...");
}

}  // namespace
