// Every picture of the game, rendered in memory from the grids and drawing
// code of this folder. The generator writes them out; the test compares them
// with the committed files and checks what the game relies on.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

namespace art {

// The game reads these layouts; see HeroSheet.cpp and Title.cpp for why each
// number is what it is.
inline constexpr int heroCellWidth = 48;
inline constexpr int heroCellHeight = 32;
inline constexpr int heroCellCount = 11;
inline constexpr int enemyCellSize = 16;
inline constexpr int skyWidth = 256;
inline constexpr int skyHeight = 240;
inline constexpr int starFrameCount = 4;
// The pause sign, in world pixels.
inline constexpr int pausedWidth = 120;
inline constexpr int pausedHeight = 40;

sf::Image renderTile();
sf::Image renderHeroSheet();
sf::Image renderEnemySheet();
sf::Image renderStars();
sf::Image renderTitle();
sf::Image renderCliff();
sf::Image renderLogo();
sf::Image renderBlank();
sf::Image renderPaused();
sf::Image renderIcon(unsigned size);

struct Picture {
  std::string path;  // relative to the project root, e.g. "img/tiles.png"
  sf::Image image;
};

std::vector<Picture> renderAll();

}  // namespace art
