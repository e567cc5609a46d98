#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>
#include <vector>

#include "shell/FrameTarget.h"
#include "shell/World.h"
#include "window/FramePacer.h"
#include "window/x11/XPresenter.h"

struct _XDisplay;

// The live side of the frame target: the game's window.
//
// At 512x480 the world is drawn straight into the window, two window pixels a world pixel.
// At any other size (a resized window, --scale, full screen) the world is drawn at its own
// size into a 256x240 texture, which display() then shows once, unblended, at the largest
// whole scale that fits, centred on black: every world pixel a square of k x k.
//
// On a software renderer, display() shows that texture through X instead (XPresenter),
// pixel for pixel the same picture at a fraction of the cost.
//
// display() also waits for the pass's deadline (FramePacer), in place of the window's own
// frame-rate limit, whose sleeps overshoot and run the game slow. The window tracks its
// focus, and F11 toggles full screen; no other event acts here. The keys pressed while it
// has the focus are kept in `pressed` for the caller (the volume keys).
class GameWindow : public FrameTarget, public sf::RenderWindow {
 public:
  // Where the world's picture goes in a window of `size`: its top-left corner and scale.
  struct Picture {
    float scale;
    sf::Vector2f origin;
  };
  static Picture fit(sf::Vector2u size);

  // Opens the window at `windowedSize`, or full screen in the desktop's mode; false when
  // no window opened.
  bool open(sf::Vector2u windowedSize, bool fullScreen);

  bool isOpen() const override { return sf::RenderWindow::isOpen(); }
  bool pollEvent(sf::Event& event) override;
  void close() override {
    presenter.release();
    sf::RenderWindow::close();
  }
  void clear(const sf::Color& colour) override;
  sf::RenderTarget& world() override;
  void setView(const sf::View& view) override;
  void display() override;

  void toggleFullScreen();

  // F11 presses read and not yet applied.
  unsigned pendingToggles = 0;
  // The programs' own X connection, which holds the keyboard while the window is made
  // again (KeyboardGrab); none: presses in that moment are lost.
  _XDisplay* keyboard = nullptr;

  bool focused = false;
  std::vector<sf::Keyboard::Key> pressed;  // keys pressed with the focus, for the caller to take
  bool fullScreen = false;
  bool direct = true;            // the world goes straight into the window
  sf::Vector2u windowedSize;     // the window's size, or the one to come back to from full screen
  sf::RenderTexture worldImage;  // the world at its own size, when not direct
  FramePacer pacer;
  XPresenter presenter;  // on a software renderer, shows the world through X when not direct

 private:
  bool create(bool fullScreen);
  void take(const sf::Event& event);
  void remake();
  void layOut();
  void drawBars(sf::Vector2u size, const sf::FloatRect& picture);
};
