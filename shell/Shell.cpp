#include "shell/Shell.h"

#include <SFML/Graphics/VertexArray.hpp>

#include "base/DataFile.h"
#include "shell/World.h"

Shell::Shell(FrameTarget& frame, KeySource& keys, MusicTrack& music)
    : frame(frame),
      keySource(keys),
      worldView(sf::FloatRect(0.0f, 0.0f, World::kWidth, World::kHeight)),
      titleScreen(music) {
  levels.push_back(&titleScreen);
  levels.push_back(&stageOne);
  DataFile("img/tiles.png", DataFile::kPicture).loadInto(tileTexture);
  tileSprite.setTexture(tileTexture, false);
  DataFile("img/kavel.png", DataFile::kPicture).loadInto(heroTexture);
  DataFile("img/enemies.png", DataFile::kPicture).loadInto(enemyTexture);
  levels[0]->load(heroTexture, enemyTexture);
  currentIndex = 0;
}

void Shell::pass() {
  sf::Event event;
  while (frame.pollEvent(event)) {
    if (event.type == sf::Event::Closed) {
      frame.close();
    }
  }
  // Read once, after the events: every test of this pass sees the same keys.
  keys = keySource.read();
  // A close does not end the pass: the rest still runs, on the closed window.
  if (keys.isDown(sf::Keyboard::Escape)) {
    frame.close();
  }

  frame.clear(sf::Color::Green);
  Level& level = *levels[currentIndex];
  if (level.hasTileMap) {
    drawTileMap(frame.world(), level);
  }

  const std::int32_t next = level.update(frame.world(), keys);
  // An index past the end of the list names no level: stay.
  if (next >= 0 && next != currentIndex && next < static_cast<std::int32_t>(levels.size())) {
    levels[currentIndex]->unload();
    levels[next]->load(heroTexture, enemyTexture);
    currentIndex = next;
  }

  // Set after the drawing, so the very first frame still shows the default 1:1 view.
  frame.setView(worldView);
  frame.display();
}

void Shell::drawTileMap(sf::RenderTarget& target, const Level& level) {
  // One draw call with the quads the tile sprite would give at each cell, with the same
  // pixels: a draw call has a fixed cost in the renderer, and a map has up to 240 cells.
  const sf::IntRect image = tileSprite.getTextureRect();
  const float width = static_cast<float>(image.width);
  const float height = static_cast<float>(image.height);
  const float left = static_cast<float>(image.left);
  const float top = static_cast<float>(image.top);
  const float right = left + width;
  const float bottom = top + height;

  sf::VertexArray quads(sf::Quads);
  for (std::int32_t c = 0; c < level.columnCount; ++c) {
    for (int r = 0; r < TileMap::kRows; ++r) {
      if (level.columns[c][r] != 0) {
        const float x = static_cast<float>(TileMap::kCellSize * c);
        const float y = static_cast<float>(TileMap::kCellSize * r);
        quads.append(sf::Vertex(sf::Vector2f(x, y), sf::Vector2f(left, top)));
        quads.append(sf::Vertex(sf::Vector2f(x, y + height), sf::Vector2f(left, bottom)));
        quads.append(sf::Vertex(sf::Vector2f(x + width, y + height), sf::Vector2f(right, bottom)));
        quads.append(sf::Vertex(sf::Vector2f(x + width, y), sf::Vector2f(right, top)));
      }
    }
  }
  target.draw(quads, sf::RenderStates(&tileTexture));
}
