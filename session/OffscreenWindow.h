#pragma once

#include <SFML/Graphics/RenderTexture.hpp>

#include "shell/FrameTarget.h"
#include "shell/World.h"

// The scripted side of the frame target: a 512x480 render texture with an open flag of its
// own and no events. Unlike a closed window it still draws after close(), so the closing
// pass's frame can be saved.
//
// With `drawing` off, every clear and draw of a pass is dropped at the GL end (SFML draws
// only into a target it can activate), while all the code that decides what is drawn
// where still runs. The replay turns drawing on only for the passes whose frame it saves.
class OffscreenWindow : public FrameTarget, public sf::RenderTexture {
 public:
  bool create() {
    open = sf::RenderTexture::create(World::kWindowWidth, World::kWindowHeight);
    return open;
  }

  void setDrawing(bool on) {
    drawing = on;
    if (!on) {
      sf::RenderTexture::setActive(false);
    }
  }
  bool setActive(bool active = true) override {
    if (active && !drawing) {
      return false;
    }
    return sf::RenderTexture::setActive(active);
  }

  bool isOpen() const override { return open; }
  bool pollEvent(sf::Event&) override { return false; }
  void close() override { open = false; }
  void clear(const sf::Color& colour) override { sf::RenderTexture::clear(colour); }
  sf::RenderTarget& world() override { return *this; }
  void setView(const sf::View& view) override { sf::RenderTexture::setView(view); }
  void display() override { sf::RenderTexture::display(); }

  bool open = false;
  bool drawing = true;
};
