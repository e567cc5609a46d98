#pragma once

#include <SFML/Graphics/Image.hpp>

// A frame of `frameScale` pixels a world pixel at `scale`, every pixel the nearest one.
sf::Image rescaled(const sf::Image& frame, unsigned frameScale, unsigned scale);
