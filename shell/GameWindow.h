#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "shell/FramePacer.h"

// The game's window: an sf::RenderWindow whose display() also waits for the pass's
// deadline. It takes the place of the window's own frame-rate limit, whose sleeps
// overshoot and held only about 59.3 passes a second.
class GameWindow : public sf::RenderWindow {
 public:
  using sf::RenderWindow::RenderWindow;

  void display() {
    sf::RenderWindow::display();
    pacer.wait();
  }

  FramePacer pacer;
};
