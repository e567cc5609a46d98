#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <vector>

#include "levels/Level0.h"
#include "levels/Level1.h"
#include "shell/FrameTarget.h"
#include "shell/KeySource.h"
#include "shell/Level.h"
#include "shell/MusicTrack.h"
#include "shell/World.h"

// Everything the game keeps for its whole run besides its seams, in the order it is made;
// members are destroyed in the reverse order. One call of `pass` is one tick of the game
// and one presented frame.
//
// The three seams (where the frame goes, where the keys come from, where the music calls
// go) are chosen by whoever starts the game: LiveGame for the live game, ScriptedGame for
// the replay, the tests and the benchmarks.
class Shell {
 public:
  // Start-up from the world view on; the frame target exists already.
  Shell(FrameTarget& frame, KeySource& keys, MusicTrack& music);

  void pass();

  void drawTileMap(sf::RenderTarget& target, const Level& level);

  FrameTarget& frame;
  KeySource& keySource;
  sf::View worldView;
  std::vector<Level*> levels;
  Level0 titleScreen;
  Level1 stageOne;
  sf::Texture tileTexture;
  sf::Sprite tileSprite;
  sf::Texture heroTexture;
  sf::Texture enemyTexture;
  std::int32_t currentIndex;
  KeyState keys;  // the keys of the last pass, as read after its events
};
