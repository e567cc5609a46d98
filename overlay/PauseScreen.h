#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/GameWindow.h"

class PixelText;

// The picture of a game at rest: the frame it rests on, the pause sign over it (or none, for
// a watched replay waiting), and the window's own text over both.
//
// The sign is the tablet of img/paused.png with a line beneath its word naming the keys that
// resume (and the pad's button, when a pad is connected), written in the game's pixel font
// and the tablet widened to hold it.
class PauseScreen {
 public:
  // The tablet's layout, as tools/art/Art.h draws it: the line's top and its room from
  // either edge, the widest the sign grows, and the two columns (one each side, between
  // the rim and the word) repeated to widen it.
  static constexpr int kTabletWidth = 120;
  static constexpr int kMostWidth = 240;
  static constexpr int kLineMargin = 10;
  static constexpr int kLineTop = 26;
  static constexpr int kLeftStretch = 20;
  static constexpr int kRightStretch = 100;

  // The frame rested on, KEPT_SCALE of its pixels a world pixel.
  struct Frame {
    const sf::Texture* kept;  // none: black
    unsigned keptScale;
  };
  using Overlay = std::function<void(sf::RenderTarget&, const GameWindow::Picture&)>;

  // Loads the tablet (img/paused.png); without it the frame shows alone. TEXT is the font.
  explicit PauseScreen(const PixelText& text);

  // Whether the sign's LINE is not the one drawn last.
  bool signChanged(const std::string& line) const;
  // Draws on SCREEN (in its own pixels) FRAME, the sign with LINE unless LINE is empty,
  // then OVERLAY; the caller presents it.
  void draw(sf::RenderTarget& screen, Frame frame, const std::string& line, const Overlay& overlay);

  // The line for the pause KEYS and the pad's BUTTON, if any: all of them when they fit on
  // the widest sign, else fewer.
  static std::string line(const std::vector<sf::Keyboard::Key>& keys, std::optional<int> button,
                          const PixelText& text);
  // The sign with LINE beneath the word.
  static sf::Image sign(const sf::Image& tablet, const PixelText& text, const std::string& line);

 private:
  const PixelText& text;
  sf::Image tablet;
  std::string shownLine;  // the line the texture holds
  sf::Texture signTexture;
};
