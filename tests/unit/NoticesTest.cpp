// The live window's notices and the title's prompt: when each shows and for how long.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "live/Notices.h"
#include "live/PixelText.h"

namespace {

using namespace std::chrono_literals;
using Clock = Notices::Clock;

// A glyph sheet of the right layout, every glyph blank: the timing needs no ink.
const PixelText& blankText() {
  static const PixelText text = [] {
    PixelText made;
    sf::Image sheet;
    sheet.create(PixelText::kGlyphs.size() * PixelText::kCellWidth,
                 PixelText::kRows * PixelText::kCellHeight, sf::Color::Transparent);
    EXPECT_TRUE(made.use(sheet));
    return made;
  }();
  return text;
}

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

TEST(Notices, TurnedOffShowNone) {
  Notices notices(blankText());
  notices.enabled = false;
  notices.show("MUTED");
  EXPECT_EQ(notices.count(Clock::now()), 0u);
}

TEST(TitlePrompt, ShowsAfterEightSecondsOnTheTitleWithoutAKey) {
  TitlePrompt prompt(blankText());
  const Clock::time_point start = Clock::now();
  prompt.follow(false, start);  // the stage, or a pause
  EXPECT_FALSE(prompt.due(start + 60s));
  prompt.follow(true, start + 1s);
  EXPECT_FALSE(prompt.due(start + 8999ms));
  EXPECT_TRUE(prompt.due(start + 9s));
  prompt.keyPressed(start + 10s);
  EXPECT_FALSE(prompt.due(start + 17999ms));
  EXPECT_TRUE(prompt.due(start + 18s));
  // Back on the title after a pause: the wait begins again.
  prompt.follow(false, start + 20s);
  prompt.follow(true, start + 21s);
  EXPECT_FALSE(prompt.due(start + 28s));
  prompt.follow(true, start + 29s);
  EXPECT_TRUE(prompt.due(start + 29s));
}

}  // namespace
