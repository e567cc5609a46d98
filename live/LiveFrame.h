#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>

#include "shell/FrameTarget.h"
#include "window/GameWindow.h"

class Screenshot;

// The game's window as the live shell sees it: every call goes on to the GameWindow, each
// event is shown to `onEvent` on its way (pause, screenshot and screensaver keys), and a
// pass's frame is kept when asked, for the pause picture and for screenshots.
class LiveFrame : public FrameTarget {
 public:
  explicit LiveFrame(GameWindow& window) : window(window) {}

  bool isOpen() const override { return window.isOpen(); }
  bool pollEvent(sf::Event& event) override;
  void close() override { window.close(); }
  void clear(const sf::Color& colour) override { window.clear(colour); }
  sf::RenderTarget& world() override { return window.world(); }
  void setView(const sf::View& view) override { window.setView(view); }
  // Presents the frame, first keeping it when keepFrame is set.
  void display() override;
  // The kept frame at the window's scale now (a whole one, at least 1).
  sf::Image keptPicture() const;
  // F12's pictures, once the frame asked for is kept.
  void saveScreenshots(Screenshot& screenshot) const;

  GameWindow& window;
  std::function<void(const sf::Event&)> onEvent;
  bool keepFrame = false;  // keep the next presented frame (cleared when kept)
  bool hasKept = false;
  sf::Texture kept;        // the last kept frame, as the window showed it
  unsigned keptScale = 1;  // its pixels a world pixel
};
