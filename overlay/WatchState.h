#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "window/GameWindow.h"

class PixelText;

// The watcher's state under --replay ("PASS 120 OF 3000  2X  PAUSED"): one line at the foot
// of the picture, on its left, drawn as the notices are.
class WatchState {
 public:
  static constexpr int kInset = 4;  // world pixels from the picture's left and foot

  explicit WatchState(const PixelText& text) : text(text) {}

  // Whether SAYING is not what was drawn last.
  bool changed(const std::string& saying) const { return saying != drawnSaying; }
  // Draws SAYING (nothing when empty), within the world's width.
  void draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
            const std::string& saying);

 private:
  const PixelText& text;
  std::string drawnSaying;
  std::string madeSaying;  // the one the texture holds
  sf::Texture texture;
};
