#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "window/GameWindow.h"

// TEXTURE at world pixel (left, top) of the world's PICTURE on TARGET, at the picture's
// scale. The text's pictures have a ring round their ink: drawn at (left, top), the ink's
// corner lands at (left + 1, top + 1).
void drawInWorld(sf::RenderTarget& target, const GameWindow::Picture& picture,
                 const sf::Texture& texture, float left, float top);
