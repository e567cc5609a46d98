#include "live/DrawGate.h"

#include <utility>

#include "shell/World.h"

void DrawGate::begin(sf::RenderTarget& onto, const sf::View& view, std::function<bool()> ask) {
  world = &onto;
  opens = std::move(ask);
  state = State::Asking;
  setView(view);
}

bool DrawGate::end() {
  const bool opened = state == State::Open;
  if (opened) {
    // So that no later draw of the world's finds this gate still active in the context.
    world->setActive(true);
  }
  state = State::Idle;
  return opened;
}

sf::Vector2u DrawGate::getSize() const {
  return {static_cast<unsigned>(World::kWidth), static_cast<unsigned>(World::kHeight)};
}

bool DrawGate::setActive(bool active) {
  if (!active) {
    return false;
  }
  if (state == State::Asking) {
    state = opens() ? State::Open : State::Shut;
  }
  if (state != State::Open || !world->setActive(true)) {
    return false;
  }
  // The world's framebuffer is bound; from here the draws are this target's, with its own
  // record of the GL states, set afresh: the context may be new since the last pass (F11).
  sf::RenderTarget::setActive(true);
  resetGLStates();
  return true;
}
