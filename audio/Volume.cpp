/*
 * Turns one key press into a mute toggle or a clamped level step; Equal at 100 changes nothing and
 * returns false.
 */
#include "audio/Volume.h"

#include <algorithm>

bool Volume::press(sf::Keyboard::Key key) {
  const int before = level;
  switch (key) {
    case sf::Keyboard::M:
      muted = !muted;
      return true;
    case sf::Keyboard::Hyphen:
      level = std::max(0, level - kStep);
      break;
    case sf::Keyboard::Equal:
      level = std::min(kMax, level + kStep);
      break;
    default:
      break;
  }
  return level != before;
}
