#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdint>
#include <vector>

#include "levels/Level0.h"
#include "levels/Level1.h"
#include "shell/Keys.h"
#include "shell/Level.h"

// Everything the game keeps for its whole run besides the window, in the order it is
// made; members are destroyed in the reverse order. One call of `pass` is one tick of the
// game and one presented frame.
//
// `pass` runs on any window-like target: the game's sf::RenderWindow, or the replay's
// offscreen one, which has the same isOpen/pollEvent/close/display.
class Shell {
 public:
  static constexpr int kWorldWidth = 256;
  static constexpr int kWorldHeight = 240;

  // Start-up from the world view on; the window exists already.
  Shell();

  template <class Window>
  void pass(Window& window);

  void drawTileMap(sf::RenderTarget& window, const Level& level);

  sf::View worldView;
  std::vector<Level*> levels;
  Level0 titleScreen;
  Level1 stageOne;
  sf::Texture tileTexture;
  sf::Sprite tileSprite;
  sf::Texture heroTexture;
  sf::Texture enemyTexture;
  std::int32_t currentIndex;
};

template <class Window>
void Shell::pass(Window& window) {
  sf::Event event;
  while (window.pollEvent(event)) {
    if (event.type == sf::Event::Closed) {
      window.close();
    }
  }
  // A close does not end the pass: the rest still runs, on the closed window.
  if (Keys::isDown(sf::Keyboard::Escape)) {
    window.close();
  }

  window.clear(sf::Color::Green);
  Level& level = *levels[currentIndex];
  if (level.hasTileMap) {
    drawTileMap(window, level);
  }

  const std::int32_t next = level.update(window);
  // An index past the end of the list names no level: stay.
  if (next >= 0 && next != currentIndex && next < static_cast<std::int32_t>(levels.size())) {
    levels[currentIndex]->unload();
    levels[next]->load(heroTexture, enemyTexture);
    currentIndex = next;
  }

  // Set after the drawing, so the very first frame still shows the default 1:1 view.
  window.setView(worldView);
  window.display();
}
