#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "shell/FramePacer.h"
#include "shell/FrameTarget.h"

// The live side of the frame target: the game's window, whose display() also waits for the
// pass's deadline. The pacer takes the place of the window's own frame-rate limit, whose
// sleeps overshoot and run the game slow.
class GameWindow : public FrameTarget, public sf::RenderWindow {
 public:
  using sf::RenderWindow::RenderWindow;

  bool isOpen() const override { return sf::RenderWindow::isOpen(); }
  bool pollEvent(sf::Event& event) override { return sf::RenderWindow::pollEvent(event); }
  void close() override { sf::RenderWindow::close(); }
  void clear(const sf::Color& colour) override { sf::RenderWindow::clear(colour); }
  sf::RenderTarget& world() override { return *this; }
  void setView(const sf::View& view) override { sf::RenderWindow::setView(view); }
  void display() override {
    sf::RenderWindow::display();
    pacer.wait();
  }

  FramePacer pacer;
};
