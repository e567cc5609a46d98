#include "live/LiveFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "desktop/Screenshot.h"
#include "shell/World.h"
#include "window/Rescale.h"

namespace {

bool checkAsked() {
  const char* value = std::getenv("OSTREVANNE_CHECK_REUSE");
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

LiveFrame::LiveFrame(GameWindow& window) : window(window), check(checkAsked()) {}

LiveFrame::~LiveFrame() {
  if (check) {
    std::cerr << "ostrevanne: reuse check: " << reused << " passes compared, " << differed
              << " different\n";
  }
}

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
  gated = false;
  shown = false;
  checking = false;
  passKey.reset();
  if (unseen) {
    return;
  }
  // The view as the level draws with it: the shell sets the world view after the draws.
  drawView = window.world().getView();
  gated = lastKey && pictureKey && !keepFrame && window.showsLastPicture();
  if (gated) {
    // Cleared only if the pass is drawn after all.
    clearColour = colour;
    gate.begin(window.world(), drawView, [this] { return opens(); });
    return;
  }
  window.clear(colour);
}

sf::RenderTarget& LiveFrame::world() {
  if (unseen) {
    return nothing;
  }
  if (gated) {
    return gate;
  }
  return window.world();
}

std::optional<std::string> LiveFrame::keyNow() const {
  std::optional<std::string> key = pictureKey ? pictureKey() : std::nullopt;
  if (key) {
    const sf::FloatRect port = drawView.getViewport();
    for (const float number : {drawView.getCenter().x, drawView.getCenter().y, drawView.getSize().x,
                               drawView.getSize().y, drawView.getRotation(), port.left, port.top,
                               port.width, port.height}) {
      addToKey(*key, number);
    }
  }
  return key;
}

bool LiveFrame::opens() {
  passKey = keyNow();
  const bool same = passKey == lastKey;
  shown = same && !check;
  checking = same && check;
  if (shown) {
    return false;
  }
  window.clear(clearColour);
  return true;
}

void LiveFrame::display() {
  if (unseen) {
    lastKey.reset();
    window.displayUnseen();
    return;
  }
  if (gated && !gate.end() && !shown) {
    // Nothing was drawn (the level switched): the clear the pass began with.
    window.clear(clearColour);
  }
  if (shown) {
    ++reused;
    window.displayShown();
    return;
  }
  if (keepFrame) {
    keep();
  }
  // The key of what is put: the one asked at the level's first draw, or else one asked now,
  // just before the overlay, which is then drawn as it stood when the key was asked.
  const std::optional<std::string> key = passKey ? passKey : keyNow();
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
  ++passesShown;
  lastKey = window.showsLastPicture() ? key : std::nullopt;
  if (check && lastKey) {
    compareShown();
  }
}

void LiveFrame::compareShown() {
  const sf::Image picture = window.worldTexture().copyToImage();
  if (checking) {
    ++reused;
    const sf::Vector2u size = picture.getSize();
    const bool same = size == lastPicture.getSize() &&
                      std::memcmp(picture.getPixelsPtr(), lastPicture.getPixelsPtr(),
                                  static_cast<std::size_t>(size.x) * size.y * 4) == 0;
    if (!same) {
      ++differed;
      // Where, for whoever looks for why: the rows that differ.
      unsigned top = size.y;
      unsigned bottom = 0;
      for (unsigned y = 0; y < size.y && size == lastPicture.getSize(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * size.x * 4;
        if (std::memcmp(picture.getPixelsPtr() + row, lastPicture.getPixelsPtr() + row,
                        static_cast<std::size_t>(size.x) * 4) != 0) {
          top = std::min(top, y);
          bottom = y + 1;
        }
      }
      std::cerr << "ostrevanne: reuse check: the picture of the pass after " << passesShown
                << " shown differs from the one it would have reused, in rows " << top << " to "
                << bottom << "\n";
    }
  }
  lastPicture = picture;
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
