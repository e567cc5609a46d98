// Every picture of the game, rendered in memory from the grids and drawing
// code of this folder. The generator writes them out; the test compares them
// with the committed files and checks what the game relies on.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <string_view>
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
// The pause sign, in world pixels: its tablet at the least, and the widest it grows to
// hold the line beneath the word, which keeps `pausedLineMargin` from either edge.
inline constexpr int pausedWidth = 120;
inline constexpr int pausedHeight = 40;
inline constexpr int pausedMostWidth = 240;
inline constexpr int pausedLineMargin = 10;
inline constexpr int pausedLineTop = 26;
// The glyph sheet the game writes its own text with (img/font.png): the small font's
// glyphs in this order, one cell each, a row of cells for each way of writing (FontSheet.cpp).
inline constexpr std::string_view fontGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,'-!?:()/%+_";
inline constexpr int fontCellWidth = 7;
inline constexpr int fontCellHeight = 9;

sf::Image renderTile();
sf::Image renderHeroSheet();
sf::Image renderEnemySheet();
sf::Image renderStars();
sf::Image renderTitle();
sf::Image renderCliff();
sf::Image renderLogo();
sf::Image renderBlank();
// The tablet alone (img/paused.png): the word, and no line beneath it.
sf::Image renderPaused();
// The whole sign as the game shows it with `line` beneath the word; only for checking
// the game's own composition of it.
sf::Image renderPausedSign(std::string_view line);
sf::Image renderFontSheet();
// The ways the game writes with the glyph sheet, a row of it each.
enum class Writing { sign, notice, prompt };
// LINE as the game writes it, with a clear pixel (or the ring) around the ink; only for
// checking the game's own text.
sf::Image renderText(Writing how, std::string_view line);
sf::Image renderIcon(unsigned size);
sf::Image renderSmallIcon();

struct Picture {
  std::string path;  // relative to the project root, e.g. "img/tiles.png"
  sf::Image image;
};

std::vector<Picture> renderAll();

}  // namespace art
