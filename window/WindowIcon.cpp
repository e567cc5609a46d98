/*
 * Decodes an embedded picture once, at construction, and sets it on windows from then on.
 */
#include "window/WindowIcon.h"

#include <cstddef>

// cmake/EmbedFile.cmake writes these from the icon picture.
extern const unsigned char windowIconPicture[];
extern const std::size_t windowIconPicture_size;

WindowIcon::WindowIcon() {
  picture.loadFromMemory(windowIconPicture, windowIconPicture_size);
}

void WindowIcon::setOn(sf::Window& window) const {
  const sf::Vector2u size = picture.getSize();
  // A failed decode leaves the picture 0 by 0.
  if (size.x > 0 && size.y > 0) {
    window.setIcon(size.x, size.y, picture.getPixelsPtr());
  }
}
