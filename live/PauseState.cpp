#include "live/PauseState.h"

#include <SFML/Window/Joystick.hpp>
#include <algorithm>

namespace {

// The pad the game reads (Gamepad::readFirst): the first connected one.
bool isFirstPad(unsigned id) {
  for (unsigned other = 0; other < id; ++other) {
    if (sf::Joystick::isConnected(other)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool PauseState::handle(const sf::Event& event, bool focused) {
  const bool was = paused;
  switch (event.type) {
    case sf::Event::KeyPressed:
      if (std::find(keys.begin(), keys.end(), event.key.code) != keys.end()) {
        paused = !paused;
      }
      break;
    case sf::Event::JoystickButtonPressed:
      // Pads send their buttons whatever window has the focus; like the game's keys, they
      // count only while it is the game's.
      if (focused && event.joystickButton.button == padButton &&
          isFirstPad(event.joystickButton.joystickId)) {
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
