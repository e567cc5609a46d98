// The world image drawn through the live frame's gate (live/DrawGate): open, the title is
// the very picture drawn straight into the world image, pass after pass, over the splash's
// first pass (on the default view), the still title and the first rise at every quarter
// pixel; shut, or never asked, nothing is drawn, not even the pass's clear.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <cstring>

#include "TestSupport.h"
#include "levels/Level0.h"
#include "live/DrawGate.h"
#include "session/MusicLog.h"

namespace {

// The title screen loaded on a world image of its own, made as the window makes its own.
struct TitleOnImage {
  TitleOnImage() {
    holdDisplayOpen();
    level.load(hero, enemy);
    EXPECT_TRUE(image.create(World::kWidth, World::kHeight));
    image.setView(sf::View(sf::FloatRect(0, 0, World::kWindowWidth, World::kWindowHeight)));
  }
  sf::Image picture() {
    image.display();
    return image.getTexture().copyToImage();
  }

  MusicLog music;
  sf::Texture hero;
  sf::Texture enemy;
  Level0 level{music};
  sf::RenderTexture image;
};

bool samePixels(const sf::Image& a, const sf::Image& b) {
  return a.getSize() == b.getSize() &&
         std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(),
                     static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4) == 0;
}

const sf::View kWorldView(sf::FloatRect(0, 0, World::kWidth, World::kHeight));

}  // namespace

TEST(DrawGate, OpenDrawsTheTitleAsTheWorldImageItself) {
  TitleOnImage straight;
  TitleOnImage gated;
  DrawGate gate;
  // The splash is passes 1 to 201; the first rise begins at pass 721.
  for (int pass = 1; pass <= 760; ++pass) {
    straight.image.clear(sf::Color::Green);
    straight.level.update(straight.image, keysOf({}));
    gate.begin(gated.image, gated.image.getView(), [&gated] {
      gated.image.clear(sf::Color::Green);
      return true;
    });
    gated.level.update(gate, keysOf({}));
    ASSERT_TRUE(gate.end()) << "pass " << pass;
    if (pass <= 2 || pass == 300 || pass > 716) {
      ASSERT_TRUE(samePixels(straight.picture(), gated.picture())) << "pass " << pass;
    }
    straight.image.setView(kWorldView);
    gated.image.setView(kWorldView);
  }
}

TEST(DrawGate, ShutOrNeverAskedDrawsNothing) {
  TitleOnImage title;
  title.image.clear(sf::Color::Green);
  title.level.update(title.image, keysOf({}));
  const sf::Image before = title.picture();
  DrawGate gate;

  int asked = 0;
  gate.begin(title.image, title.image.getView(), [&asked] {
    ++asked;
    return false;
  });
  title.level.update(gate, keysOf({}));
  EXPECT_EQ(asked, 1) << "asked once a pass, at its first draw";
  EXPECT_FALSE(gate.end());
  EXPECT_TRUE(samePixels(before, title.picture()));

  // Return leaves the title before any draw.
  gate.begin(title.image, title.image.getView(), [&asked] {
    ++asked;
    return true;
  });
  title.level.update(gate, keysOf({sf::Keyboard::Return}));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(gate.end());
  EXPECT_TRUE(samePixels(before, title.picture()));
}
