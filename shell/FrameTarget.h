#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>

// Where a pass's frame goes: everything the shell asks of the window in one pass.
//   live:     GameWindow (the game's window, paced to 60 passes a second)
//   scripted: OffscreenWindow (a 512x480 render texture, no events, no pacing)
// The levels and actors draw on world(); they never learn which side it is.
class FrameTarget {
 public:
  virtual bool isOpen() const = 0;
  virtual bool pollEvent(sf::Event& event) = 0;
  virtual void close() = 0;
  virtual void clear(const sf::Color& colour) = 0;
  virtual sf::RenderTarget& world() = 0;
  virtual void setView(const sf::View& view) = 0;
  // Presents the pass's frame.
  virtual void display() = 0;

 protected:
  ~FrameTarget() = default;
};
