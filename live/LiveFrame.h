#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <string>
#include <vector>

#include "shell/FrameTarget.h"
#include "window/GameWindow.h"
#include "window/NoDrawing.h"

class Screenshot;

// The game's window as the live shell sees it: every call goes on to the GameWindow, each
// event is shown to `onEvent` on its way (the one route of the keys the live game acts on
// between passes, whoever reads the events), and a pass's frame is kept when asked, for the
// pause picture and for screenshots. The overlay (notices, the title's prompt) is drawn over
// each frame after it is kept and before it is presented: it is in the window only, never
// in a kept frame or a screenshot.
//
// A pass that nobody will see (the window unmapped or wholly covered, and no frame to keep)
// is drawn on nothing: the game runs on at its pace and costs little more than its steps.
// The pass after the window is back in view is drawn and shown as ever.
class LiveFrame : public FrameTarget {
 public:
  explicit LiveFrame(GameWindow& window) : window(window) {}

  bool isOpen() const override { return window.isOpen(); }
  bool pollEvent(sf::Event& event) override;
  void close() override { window.close(); }
  // Begins a pass's drawing: whether it is drawn at all is settled here.
  void clear(const sf::Color& colour) override;
  sf::RenderTarget& world() override;
  void setView(const sf::View& view) override { window.setView(view); }
  // Presents the frame, first keeping it when keepFrame is set, then drawing the overlay.
  void display() override;
  // Draws the overlay on TARGET, whose view is in its own pixels, with the world's picture
  // at PICTURE there.
  void drawOverlay(sf::RenderTarget& target, const GameWindow::Picture& picture) const;
  // The kept frame at the window's scale now (a whole one, at least 1).
  sf::Image keptPicture() const;
  // F12's pictures, once the frame asked for is kept; the lines printed.
  std::vector<std::string> saveScreenshots(Screenshot& screenshot) const;

  GameWindow& window;
  std::function<void(const sf::Event&)> onEvent;
  std::function<void(sf::RenderTarget&, const GameWindow::Picture&)> overlay;
  bool keepFrame = false;  // keep the next presented frame (cleared when kept)
  bool hasKept = false;
  sf::Texture kept;        // the last kept frame, as the window showed it
  unsigned keptScale = 1;  // its pixels a world pixel

 private:
  void keep();

  bool unseen = false;  // this pass is drawn on nothing
  NoDrawing nothing;
};
