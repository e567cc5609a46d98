/*
 * Turns world pixels into target pixels for one sprite.
 */
#include "overlay/WorldSprite.h"

#include <SFML/Graphics/Sprite.hpp>

void drawInWorld(sf::RenderTarget& target, const GameWindow::Picture& picture,
                 const sf::Texture& texture, float left, float top) {
  sf::Sprite sprite(texture);
  sprite.setScale(picture.scale, picture.scale);
  // The origin is already in target pixels: origin 10, left 3 and scale 3 give 19.
  sprite.setPosition(picture.origin.x + left * picture.scale,
                     picture.origin.y + top * picture.scale);
  target.draw(sprite);
}
