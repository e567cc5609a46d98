#include "shell/Shell.h"

Shell::Shell() : worldView(sf::FloatRect(0.0f, 0.0f, kWorldWidth, kWorldHeight)) {
  levels.push_back(&titleScreen);
  levels.push_back(&stageOne);
  tileTexture.loadFromFile("img/tiles.png");
  tileSprite.setTexture(tileTexture, false);
  heroTexture.loadFromFile("img/kavel.png");
  enemyTexture.loadFromFile("img/enemies.png");
  levels[0]->load(heroTexture, enemyTexture);
  currentIndex = 0;
}

void Shell::drawTileMap(sf::RenderTarget& window, const Level& level) {
  for (std::int32_t c = 0; c < level.columnCount; ++c) {
    for (int r = 0; r < Level::kRows; ++r) {
      if (level.columns[c][r] != 0) {
        tileSprite.setPosition(static_cast<float>(Level::kCellSize * c),
                               static_cast<float>(Level::kCellSize * r));
        window.draw(tileSprite, sf::RenderStates::Default);
      }
    }
  }
}
