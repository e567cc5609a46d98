// The live window writes its own text (the pause sign's line, notices, the title's prompt)
// from the glyph sheet and the tablet tools/art makes; what it composes must be what the
// art's own fonts and drawing give, for any line.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cctype>
#include <string>
#include <utility>

#include "overlay/PauseScreen.h"
#include "overlay/PixelText.h"
#include "tools/art/Art.h"

namespace {

const PixelText& liveText() {
  static const PixelText text = [] {
    PixelText made;
    EXPECT_TRUE(made.use(art::renderFontSheet()));
    return made;
  }();
  return text;
}

// Where two pictures first differ, or empty when they are the same.
std::string difference(const sf::Image& seen, const sf::Image& wanted) {
  if (seen.getSize() != wanted.getSize()) {
    return "size " + std::to_string(seen.getSize().x) + "x" + std::to_string(seen.getSize().y) +
           " for " + std::to_string(wanted.getSize().x) + "x" + std::to_string(wanted.getSize().y);
  }
  for (unsigned y = 0; y < wanted.getSize().y; ++y) {
    for (unsigned x = 0; x < wanted.getSize().x; ++x) {
      if (seen.getPixel(x, y) != wanted.getPixel(x, y)) {
        return "first at (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

constexpr const char* everyGlyph = "THE QUICK BROWN FOX: 0123456789 JUMPS (OVER) V.W,Y'Z-G!K?/%+_";

// Each of the sheet's rows against the small font drawn with its ink, ringed or not.
TEST(LiveText, EachWritingIsTheSmallFont) {
  const std::pair<PixelText::Writing, art::Writing> cases[] = {
      {PixelText::kSign, art::Writing::sign},
      {PixelText::kNotice, art::Writing::notice},
      {PixelText::kPrompt, art::Writing::prompt},
  };
  for (const auto& [live, drawn] : cases) {
    for (const std::string& line : {std::string(everyGlyph), std::string("i l 1 . ,")}) {
      std::string capitals = line;
      for (char& letter : capitals) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      }
      EXPECT_EQ(difference(liveText().picture({line}, live), art::renderText(drawn, capitals)), "")
          << "writing " << live << ": " << line;
    }
  }
}

TEST(LiveText, AnUnknownCharacterIsAQuestionMark) {
  EXPECT_EQ(difference(liveText().picture({"A~B"}, PixelText::kNotice),
                       liveText().picture({"A?B"}, PixelText::kNotice)),
            "");
}

// The tablet widened on the live side is the sign the art draws at that width.
TEST(LiveText, PauseSignIsTheArtsAtEveryWidth) {
  const sf::Image tablet = art::renderPaused();
  for (const char* line : {
           "PRESS P TO PLAY ON",                        // the tablet's own width
           "PRESS P OR PAUSE TO PLAY ON",               // wider by an odd count
           "PRESS P OR PAUSE. TO PLAY ON",              // and by an even one
           "PRESS BACKSPACE OR BUTTON 6 TO PLAY ON",    //
           "PRESS RBRACKET OR BACKSPACE OR 16 TO PL.",  // near the widest
       }) {
    EXPECT_EQ(difference(PauseScreen::sign(tablet, liveText(), line), art::renderPausedSign(line)),
              "")
        << line;
  }
}

// The line names every pause key and, with a pad, its button; fewer when the widest sign
// cannot hold them.
TEST(LiveText, PauseLineNamesTheKeysThatResume) {
  struct Case {
    std::vector<sf::Keyboard::Key> keys;
    bool pad;
    const char* line;
  };
  using K = sf::Keyboard;
  const Case cases[] = {
      {{K::P, K::Pause}, false, "PRESS P OR PAUSE TO PLAY ON"},
      {{K::Q}, false, "PRESS Q TO PLAY ON"},
      {{K::Q}, true, "PRESS Q OR BUTTON 6 TO PLAY ON"},
      {{K::Backspace, K::RBracket}, true, "PRESS BACKSPACE OR BUTTON 6 TO PLAY ON"},
  };
  for (const Case& c : cases) {
    const std::string line =
        PauseScreen::line(c.keys, c.pad ? std::optional<int>(6) : std::nullopt, liveText());
    EXPECT_EQ(line, c.line);
    EXPECT_LE(liveText().width(line) + 2 * PauseScreen::kLineMargin, PauseScreen::kMostWidth);
  }
}

}  // namespace
