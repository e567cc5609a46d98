#include "desktop/ScreensaverHold.h"

#include <cmath>

#include "input/Gamepad.h"

void ScreensaverHold::noteInput(const sf::Event& event) {
  const bool input = event.type == sf::Event::KeyPressed ||
                     event.type == sf::Event::JoystickButtonPressed ||
                     (event.type == sf::Event::JoystickMoved &&
                      std::fabs(event.joystickMove.position) > Gamepad::kPastHalfWay);
  if (input) {
    lastInput = Clock::now();
  }
}

void ScreensaverHold::update(bool paused, Clock::time_point now) {
  hold(!paused && now - lastInput < kAfterInput);
}
