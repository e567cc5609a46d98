#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <chrono>
#include <deque>
#include <string>

#include "window/GameWindow.h"

class PixelText;

// Short notices in the live window's top-left corner (the volume, a screenshot saved, a
// pad come or gone, settings not used), each for about two seconds, in the game's pixel
// font; at most three at once (and kMostLinesInAll lines), the newest at the foot. They
// are drawn over the presented frame only (LiveFrame's overlay): never in a trace, a
// --shot frame or a screenshot. [general] notices = false in settings.ini turns them off.
class Notices {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kShownFor = std::chrono::seconds(2);
  static constexpr std::size_t kMost = 3;
  static constexpr int kInset = 4;  // world pixels from the picture's edges
  // A notice's lines, each within the world's width: a longer text is wrapped, and cut
  // short past these.
  static constexpr std::size_t kMostLines = 4;
  // Lines of every notice shown at once: the oldest go first past these, so that the stack
  // stays above the pause sign, centred in the world.
  static constexpr std::size_t kMostLinesInAll = 2 * kMostLines;

  explicit Notices(const PixelText& text) : text(text) {}

  // Shows TEXT; a '\n' begins a second line. Its time runs from when it is first drawn,
  // so a slow start does not eat it. Wrapped to the world's width, kMostLines at most.
  void show(const std::string& text);
  // Draws those still shown at NOW on TARGET (in its own pixels) over the world's PICTURE.
  void draw(sf::RenderTarget& target, const GameWindow::Picture& picture,
            Clock::time_point now = Clock::now());
  // At NOW: the time of those not yet drawn starts, and those whose time is up go; how
  // many are left.
  std::size_t count(Clock::time_point now);
  // Whether the picture drawn last is out of date at NOW: a notice shown since, or one
  // whose time is up. A game at rest draws again only then.
  bool changed(Clock::time_point now = Clock::now()) const;

  bool enabled = true;
  // Counts each notice come and gone: what is shown changes with it, and only with it.
  unsigned long changes = 0;

 private:
  struct Notice {
    sf::Image picture;
    std::size_t lines;
    sf::Texture texture;      // made when first drawn
    Clock::time_point until;  // the epoch until first drawn
    bool made = false;        // tried once, whether or not the texture took it
  };

  const PixelText& text;
  std::deque<Notice> shown;
  bool undrawn = false;  // a notice shown since the last drawing
};
