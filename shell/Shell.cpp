#include "shell/Shell.h"

#include <SFML/Graphics/VertexArray.hpp>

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
  // One draw call with the quads the tile sprite would give at each cell: each call costs
  // Mesa's software renderer several microseconds of CPU, and a map has up to 240 cells.
  const sf::IntRect image = tileSprite.getTextureRect();
  const float width = static_cast<float>(image.width);
  const float height = static_cast<float>(image.height);
  const float left = static_cast<float>(image.left);
  const float top = static_cast<float>(image.top);
  const float right = left + width;
  const float bottom = top + height;

  sf::VertexArray quads(sf::Quads);
  for (std::int32_t c = 0; c < level.columnCount; ++c) {
    for (int r = 0; r < Level::kRows; ++r) {
      if (level.columns[c][r] != 0) {
        const float x = static_cast<float>(Level::kCellSize * c);
        const float y = static_cast<float>(Level::kCellSize * r);
        quads.append(sf::Vertex(sf::Vector2f(x, y), sf::Vector2f(left, top)));
        quads.append(sf::Vertex(sf::Vector2f(x, y + height), sf::Vector2f(left, bottom)));
        quads.append(sf::Vertex(sf::Vector2f(x + width, y + height), sf::Vector2f(right, bottom)));
        quads.append(sf::Vertex(sf::Vector2f(x + width, y), sf::Vector2f(right, top)));
      }
    }
  }
  window.draw(quads, sf::RenderStates(&tileTexture));
}
