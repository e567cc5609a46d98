#include "levels/Level0.h"

#include "base/DataFile.h"

void Level0::load(sf::Texture&, sf::Texture&) {
  hasTileMap = false;
  starFrame = 0;
  titleX = 20;
  titleY = kStartY;
  starDelay = 0;
  splashTicks = kSplashTicks;
  scrollPauseY = 53;
  titleTicks = 0;

  titleMusic.openFromFile("music/title.ogg");
  DataFile("img/title.png", DataFile::kPicture).loadInto(titleTexture);
  DataFile("img/cliff.png", DataFile::kPicture).loadInto(cliffTexture);
  DataFile("img/stars_animate.png", DataFile::kPicture).loadInto(starsTexture);
  DataFile("img/logo.png", DataFile::kPicture).loadInto(logoTexture);

  // Bound only now that the textures hold their pictures: a sprite's first texture gives
  // it its rectangle, so each sprite shows its whole picture.
  titleSprite.setTexture(titleTexture, false);
  cliffSprite.setTexture(cliffTexture, false);
  starsSprite.setTexture(starsTexture, false);
  logoSprite.setTexture(logoTexture, false);
}

std::int32_t Level0::update(sf::RenderTarget& window, const KeyState& keys) {
  if (keys.isDown(sf::Keyboard::Return)) {
    return 1;
  }

  if (splashTicks >= 0) {
    --splashTicks;
    if (splashTicks == 0) {
      titleMusic.play();
    }
    window.draw(logoSprite, sf::RenderStates::Default);
    return -1;
  }

  ++titleTicks;

  if (starDelay != 0) {
    --starDelay;
  } else {
    starDelay = kStarFrameTicks;
    starFrame = (starFrame + 1) % kStarFrames;
    starsSprite.setTextureRect(
        sf::IntRect(kStarFrameWidth * starFrame, 0, kStarFrameWidth, kStarFrameHeight));
  }

  const bool abovePause = titleY > static_cast<float>(scrollPauseY);
  const bool rises = (abovePause && titleTicks > kFirstRiseAfter) ||
                     (!abovePause && titleTicks > kSecondRiseAfter);
  if (rises) {
    titleY -= kRiseStep;
    if (titleTicks == kRestartTick) {
      // stop() rewinds the stream; the offset then seeks the stopped stream and play()
      // starts from there.
      titleMusic.stop();
      titleMusic.setPlayingOffset(sf::seconds(kLoopStartSeconds));
      titleMusic.play();
      titleY = kStartY;
      titleTicks = kFirstRiseAfter;
    }
  }

  titleSprite.setPosition(static_cast<float>(titleX), titleY);
  window.draw(starsSprite, sf::RenderStates::Default);
  window.draw(titleSprite, sf::RenderStates::Default);
  window.draw(cliffSprite, sf::RenderStates::Default);
  return -1;
}

Level0::DrawState Level0::drawState() const {
  // The splash ends with the first title tick, the only count that tells the two apart
  // while the draws run.
  if (titleTicks == 0) {
    return {true, 0, false, 0, 0.0f};
  }
  const float height = static_cast<float>(titleTexture.getSize().y);
  if (titleY + height <= 0.0f) {
    return {false, starFrame, true, 0, 0.0f};
  }
  return {false, starFrame, false, titleX, titleY};
}

void Level0::unload() {
  // One look for all four, so that an unusable blank picture is named once.
  const DataFile blank("img/blank.png", DataFile::kPicture);
  blank.loadInto(titleTexture);
  blank.loadInto(cliffTexture);
  blank.loadInto(starsTexture);
  blank.loadInto(logoTexture);
  titleMusic.stop();
}
