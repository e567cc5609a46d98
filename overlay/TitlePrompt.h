#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <chrono>
#include <string>

#include "window/GameWindow.h"

class PixelText;

// The title's prompt: once the title has risen into view, and some seconds on the title with
// no game key pressed, the start key the player bound (or the pad's start button, when a
// pad is connected) at the foot of the picture, drawn as the notices are.
class TitlePrompt {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kAfter = std::chrono::seconds(8);
  static constexpr int kInset = 6;  // world pixels from the picture's foot

  explicit TitlePrompt(const PixelText& text) : text(text) {}

  // Each turn: whether the title screen shows (and the game is not paused) at NOW, and
  // whether its title has risen into view. Once in view, it counts so until the title
  // screen is left.
  void follow(bool onTitle, bool titleInView, Clock::time_point now = Clock::now());
  // A game key or pad button pressed at NOW: the prompt waits afresh.
  void keyPressed(Clock::time_point now = Clock::now());
  bool due(Clock::time_point now = Clock::now()) const;
  // Draws SAYING when due at NOW.
  void draw(sf::RenderTarget& target, const GameWindow::Picture& picture, const std::string& saying,
            Clock::time_point now = Clock::now());

 private:
  const PixelText& text;
  bool onTitle = false;
  bool inView = false;
  Clock::time_point since;
  std::string shownSaying;
  sf::Texture texture;
};
