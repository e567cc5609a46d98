/*
 * Resamples a picture from one whole pixel scale to another.
 */
#include "window/Rescale.h"

sf::Image rescaled(const sf::Image& frame, unsigned frameScale, unsigned scale) {
  if (frameScale == scale || frameScale == 0) {
    return frame;
  }
  const sf::Vector2u from = frame.getSize();
  // Dividing first drops a partial world pixel: 513 wide from scale 2 to 3 gives 256 * 3 = 768.
  const unsigned width = from.x / frameScale * scale;
  const unsigned height = from.y / frameScale * scale;
  sf::Image to;
  to.create(width, height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      to.setPixel(x, y, frame.getPixel(x * frameScale / scale, y * frameScale / scale));
    }
  }
  return to;
}
