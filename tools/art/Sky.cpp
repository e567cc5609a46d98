// The night sky behind the title: four frames side by side. The stars keep
// their places in every frame; a few of them step through faint, lit, bright
// and lit again. That cycle is closed, so whatever order the frames are
// shown in, as long as it walks them round in a ring, the twinkle loops
// without a jump.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/art/Art.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

// A fixed integer mix, so the sky is the same on every run and machine.
std::uint32_t mix(std::uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352du;
  value ^= value >> 15;
  value *= 0x846ca68bu;
  value ^= value >> 16;
  return value;
}

constexpr std::uint32_t noiseKey = 0x0b5e7a11u;
constexpr int starCount = 64;
constexpr int twinklerCount = 9;
// Below this row the cliff covers the sky, so stars there would be wasted.
constexpr int starLowestRow = 140;

// Bands of the three sky tones, darkest at the top; each change of tone is
// an eight-row ordered dither so the bands do not show a hard seam.
constexpr int deepEnds = 56;
constexpr int midEnds = 104;
constexpr int ditherRows = 8;

sf::Color skyAt(int x, int y) {
  static const int order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  auto blend = [&](int edge, sf::Color above, sf::Color below) {
    const int into = y - (edge - ditherRows / 2);
    if (into < 0) {
      return above;
    }
    if (into >= ditherRows) {
      return below;
    }
    // Row by row more of the 16 cells of a 4x4 ordered matrix take the lower
    // tone.
    return order[y & 3][x & 3] < (into + 1) * 16 / (ditherRows + 1) ? below : above;
  };
  if (y < (deepEnds + midEnds) / 2) {
    return blend(deepEnds, colour::skyDeep, colour::skyMid);
  }
  return blend(midEnds, colour::skyMid, colour::skyLow);
}

enum class Glow { faint, lit, bright };

struct Star {
  int x;
  int y;
  sf::Color tint;
  int phase;  // -1 for a star that does not twinkle
  Glow steady;
};

std::vector<Star> placeStars() {
  std::vector<Star> stars;
  const sf::Color tints[] = {colour::white, colour::white, colour::starBlue, colour::starBlue,
                             colour::starGold};
  for (std::uint32_t attempt = 0; static_cast<int>(stars.size()) < starCount; ++attempt) {
    const std::uint32_t noise = mix(attempt * 0x9e3779b9u ^ noiseKey);
    const int x = 2 + static_cast<int>(noise % (skyWidth - 4));
    const int y = 2 + static_cast<int>((noise >> 12) % (starLowestRow - 2));
    // Keep stars apart so a bright one's rays never touch a neighbour.
    bool crowded = false;
    for (const Star& other : stars) {
      if (std::abs(other.x - x) < 4 && std::abs(other.y - y) < 4) {
        crowded = true;
      }
    }
    if (crowded) {
      continue;
    }
    Star star{x, y, tints[(noise >> 24) % 5], -1, Glow::faint};
    const int index = static_cast<int>(stars.size());
    if (index < twinklerCount) {
      // Twinklers are tinted, never white, so their faint step is still seen.
      star.tint = star.tint == colour::white ? colour::starBlue : star.tint;
      star.phase = index % starFrameCount;
    } else {
      const std::uint32_t kind = (noise >> 28) % 8;
      star.steady = kind == 0 ? Glow::bright : kind < 3 ? Glow::lit : Glow::faint;
    }
    stars.push_back(star);
  }
  return stars;
}

void drawStar(sf::Image& image, int left, const Star& star, Glow glow) {
  auto put = [&](int x, int y, sf::Color ink) {
    image.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(y), ink);
  };
  switch (glow) {
    case Glow::faint: {
      // A white star would be as loud faint as lit, so a faint one takes the
      // palest sky tone, or the blue star tint where the sky is that tone.
      sf::Color ink = star.tint;
      if (ink == colour::white) {
        ink = skyAt(star.x, star.y) == colour::skyLow ? colour::starBlue : colour::skyLow;
      }
      put(star.x, star.y, ink);
      break;
    }
    case Glow::lit:
      put(star.x, star.y, colour::white);
      break;
    case Glow::bright:
      put(star.x, star.y, colour::white);
      put(star.x - 1, star.y, star.tint);
      put(star.x + 1, star.y, star.tint);
      put(star.x, star.y - 1, star.tint);
      put(star.x, star.y + 1, star.tint);
      break;
  }
}

}  // namespace

sf::Image renderStars() {
  sf::Image sky = filledImage(skyWidth * starFrameCount, skyHeight, colour::skyDeep);
  const std::vector<Star> stars = placeStars();
  const Glow twinkle[starFrameCount] = {Glow::faint, Glow::lit, Glow::bright, Glow::lit};
  for (int frame = 0; frame < starFrameCount; ++frame) {
    const int left = frame * skyWidth;
    for (int y = 0; y < skyHeight; ++y) {
      for (int x = 0; x < skyWidth; ++x) {
        sky.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(y), skyAt(x, y));
      }
    }
    for (const Star& star : stars) {
      const Glow glow =
          star.phase < 0 ? star.steady : twinkle[(frame + star.phase) % starFrameCount];
      drawStar(sky, left, star, glow);
    }
  }
  return sky;
}

}  // namespace art
