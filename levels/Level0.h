#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "shell/Level.h"
#include "shell/MusicTrack.h"
#include "shell/World.h"

// The title screen: a logo splash, then the title music over a twinkling starfield, with a
// title picture that rises from behind the cliff, rests, rises off and starts over.
class Level0 : public Level {
 public:
  static constexpr int kSplashTicks = 200;
  static constexpr int kStarFrameTicks = 16;  // a star frame shows for this + 1 ticks
  static constexpr int kStarFrames = 4;
  static constexpr int kStarFrameWidth = World::kWidth;
  static constexpr int kStarFrameHeight = World::kHeight;
  static constexpr int kFirstRiseAfter = 519;    // title ticks before the first rise
  static constexpr int kSecondRiseAfter = 2591;  // title ticks before the rise off screen
  static constexpr int kRestartTick = 4048;
  static constexpr float kRiseStep = 0.25f;
  static constexpr float kStartY = 146.0f;
  static constexpr float kLoopStartSeconds = 8.556f;  // where the music's loop begins

  // The title music's calls go to `music`, whichever side of the seam it is.
  explicit Level0(MusicTrack& music) : titleMusic(music) {}

  void load(sf::Texture& heroTexture, sf::Texture& enemyTexture) override;
  std::int32_t update(sf::RenderTarget& window, const KeyState& keys) override;
  void unload() override;

  // What a pass's picture is made of, as the state stands once the step is done and the
  // draws begin: two passes with equal states draw the same picture (on the same view).
  // The title picture's place does not count once it is wholly above the world.
  struct DrawState {
    bool logo;  // the splash
    int starFrame;
    bool titleAbove;
    int titleX;
    float titleY;  // exact: while rising, a rounded place is not enough
    bool operator==(const DrawState& other) const {
      return logo == other.logo && starFrame == other.starFrame && titleAbove == other.titleAbove &&
             titleX == other.titleX && titleY == other.titleY;
    }
  };
  DrawState drawState() const;

  sf::Texture titleTexture;
  sf::Texture cliffTexture;
  sf::Texture starsTexture;
  sf::Texture logoTexture;
  sf::Sprite titleSprite;
  sf::Sprite cliffSprite;
  sf::Sprite starsSprite;
  sf::Sprite logoSprite;
  MusicTrack& titleMusic;
  int titleTicks;
  int scrollPauseY;
  int splashTicks;
  int starDelay;
  int starFrame;
  int titleX;
  float titleY;
};
