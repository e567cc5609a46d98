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

void LiveFrame::display() {
  if (!keepFrame) {
    window.display();
    return;
  }
  keepFrame = false;
  // Drawn straight into the window, the frame is in its back buffer only until it is
  // presented; drawn into the world image, it stays there until the next pass clears it.
  if (window.direct) {
    const sf::Vector2u size = window.getSize();
    hasKept = kept.create(size.x, size.y);
    if (hasKept) {
      kept.update(window);
      keptScale = size.x / World::kWidth;
    }
    window.display();
  } else {
    window.display();
    kept = window.worldImage.getTexture();
    hasKept = kept.getSize().x == World::kWidth;
    keptScale = 1;
  }
}

sf::Image LiveFrame::keptPicture() const {
  const float scale = GameWindow::fit(window.getSize()).scale;
  return rescaled(kept.copyToImage(), keptScale, std::max(1u, static_cast<unsigned>(scale)));
}

void LiveFrame::saveScreenshots(Screenshot& screenshot) const {
  // Only once the frame asked for is kept.
  if (screenshot.wanted == 0 || keepFrame) {
    return;
  }
  if (!hasKept) {
    screenshot.wanted = 0;
    std::cerr << "ostrevanne: no picture to save yet\n";
    return;
  }
  screenshot.take(keptPicture());
}
