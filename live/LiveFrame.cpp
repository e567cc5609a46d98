#include "live/LiveFrame.h"

#include <algorithm>
#include <iostream>

#include "desktop/Screenshot.h"
#include "shell/World.h"
#include "window/Rescale.h"

bool LiveFrame::pollEvent(sf::Event& event) {
  if (!window.pollEvent(event)) {
    return false;
  }
  if (onEvent) {
    onEvent(event);
  }
  return true;
}

void LiveFrame::clear(const sf::Color& colour) {
  unseen = !window.inView() && !keepFrame;
  if (!unseen) {
    window.clear(colour);
  }
}

sf::RenderTarget& LiveFrame::world() {
  if (unseen) {
    return nothing;
  }
  return window.world();
}

void LiveFrame::display() {
  if (unseen) {
    window.displayUnseen();
    return;
  }
  if (keepFrame) {
    keep();
  }
  // Over the world at its own scale, so it looks like the game's own pictures: the window at
  // 512x480, else the world image that GameWindow then shows (through OpenGL or X).
  sf::RenderTarget& target = window.world();
  const sf::View view = target.getView();
  const sf::Vector2f size(target.getSize());
  target.setView(sf::View(sf::FloatRect(0, 0, size.x, size.y)));
  drawOverlay(target, window.drawsDirect() ? GameWindow::fit(window.getSize())
                                           : GameWindow::Picture{1.0f, {0.0f, 0.0f}});
  target.setView(view);
  window.display();
}

void LiveFrame::keep() {
  keepFrame = false;
  // Drawn straight into the window, the frame is in its back buffer only until it is
  // presented; drawn into the world image, it stays there until the next pass clears it.
  if (window.drawsDirect()) {
    const sf::Vector2u size = window.getSize();
    hasKept = kept.create(size.x, size.y);
    if (hasKept) {
      window.copyTo(kept);
      keptScale = size.x / World::kWidth;
    }
  } else {
    // Finished here too, for a window nobody sees, which display() leaves unfinished.
    window.finishWorld();
    kept = window.worldTexture();
    hasKept = kept.getSize().x == World::kWidth;
    keptScale = 1;
  }
}

void LiveFrame::drawOverlay(sf::RenderTarget& target, const GameWindow::Picture& picture) const {
  if (overlay) {
    overlay(target, picture);
  }
}

sf::Image LiveFrame::keptPicture() const {
  const float scale = GameWindow::fit(window.getSize()).scale;
  return rescaled(kept.copyToImage(), keptScale, std::max(1u, static_cast<unsigned>(scale)));
}

std::vector<std::string> LiveFrame::saveScreenshots(Screenshot& screenshot) const {
  // Only once the frame asked for is kept.
  if (screenshot.wanted == 0 || keepFrame) {
    return {};
  }
  if (!hasKept) {
    screenshot.wanted = 0;
    const std::string line = "ostrevanne: no picture to save yet";
    std::cerr << line << "\n";
    return {line};
  }
  return screenshot.take(keptPicture());
}
