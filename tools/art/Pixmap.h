// Small drawing helpers over sf::Image: painting text grids, outlining,
// copying and enlarging. Nothing here knows about any particular picture.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <string_view>

namespace art {

sf::Image filledImage(unsigned width, unsigned height, sf::Color fill);

// Paints a grid of palette characters (see Palette.h) with its first
// character at (left, top). Leading and trailing blank lines are ignored, so
// grids can be written as raw string literals starting on their own line.
// Throws std::invalid_argument on a ragged grid or an unknown character, so a
// typo in a picture fails loudly instead of drawing quietly wrong.
void paintGrid(sf::Image& image, int left, int top, std::string_view grid);

// Gives every transparent pixel inside `area` that touches an opaque pixel of
// `area` on one of its four sides the colour `ink`. Pixels outside `area` are
// neither read nor written, so neighbouring sheet cells cannot bleed.
void ringOpaque(sf::Image& image, const sf::IntRect& area, sf::Color ink);

// Copies the opaque pixels of `source` onto `target` at (left, top), clipped.
void stamp(sf::Image& target, const sf::Image& source, int left, int top);

sf::Image enlarged(const sf::Image& source, unsigned factor);

bool isOpaque(const sf::Image& image, int x, int y);

void fillRect(sf::Image& image, const sf::IntRect& area, sf::Color colour);

}  // namespace art
