#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

#include "shell/World.h"

// A render target of the world's size that takes draw calls and draws nothing: it is never
// active, so RenderTarget::draw and clear leave OpenGL alone. A pass nobody will see is drawn
// here (LiveFrame), and the tests step the actors on one without a display.
class NoDrawing : public sf::RenderTarget {
 public:
  NoDrawing() { initialize(); }
  sf::Vector2u getSize() const override {
    return {static_cast<unsigned>(World::kWidth), static_cast<unsigned>(World::kHeight)};
  }
  bool setActive(bool) override { return false; }
};
