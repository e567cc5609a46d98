#include "live/PauseState.h"

#include <algorithm>

bool PauseState::handle(const sf::Event& event) {
  const bool was = paused;
  switch (event.type) {
    case sf::Event::KeyPressed:
      if (std::find(keys.begin(), keys.end(), event.key.code) != keys.end()) {
        paused = !paused;
      }
      break;
    case sf::Event::LostFocus:
      if (pauseOnFocusLoss && !paused) {
        focusWent = true;
        return true;
      }
      break;
    default:
      break;
  }
  return paused != was;
}

void PauseState::judgeFocus(bool focused) {
  if (focusWent && !focused) {
    paused = true;
  }
  focusWent = false;
}

bool PauseState::padPress(int button, bool focused) {
  // Pads send their buttons whatever window has the focus; like the game's keys, they
  // count only while it is the game's.
  if (focused && std::find(padButtons.begin(), padButtons.end(), button) != padButtons.end()) {
    paused = !paused;
    return true;
  }
  return false;
}
