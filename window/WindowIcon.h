#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Window.hpp>

// The game's icon (icons/ostrevanne-64.png, built into the program) on its window, for
// taskbars and window switchers: SFML's windows carry none unless given one.
class WindowIcon {
 public:
  // Decodes the built-in picture; an icon that does not decode is simply not set.
  WindowIcon();

  void setOn(sf::Window& window) const;

  sf::Image picture;
};
