#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <functional>

// The world as the level draws on it in a pass whose picture may be the one the window
// shows already (LiveFrame): whether the pass is drawn at all is asked at its first draw,
// once the level's step is done and what it draws is settled. Opened, every draw goes on
// into the world image that `opens` made ready (its clear done), the same calls on the same
// framebuffer with the same view; shut, nothing is drawn, as on NoDrawing.
//
// SFML asks a target that is not the active one to activate itself before each draw; this
// one decides there, and once open it is the active target until another one is drawn on.
class DrawGate : public sf::RenderTarget {
 public:
  DrawGate() { initialize(); }

  // A pass begins, drawn with VIEW on WORLD once open. OPENS is asked at the first draw:
  // true to draw the pass (with WORLD cleared and active), false to draw nothing.
  void begin(sf::RenderTarget& world, const sf::View& view, std::function<bool()> opens);
  // The pass's draws are over: WORLD is the active target again. Whether the gate opened.
  bool end();

  sf::Vector2u getSize() const override;
  bool setActive(bool active) override;

 private:
  enum class State { Idle, Asking, Open, Shut };

  State state = State::Idle;
  sf::RenderTarget* world = nullptr;
  std::function<bool()> opens;
};
