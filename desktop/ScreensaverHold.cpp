#include "desktop/ScreensaverHold.h"

void ScreensaverHold::noteInput(const sf::Event& event) {
  // SFML's pad events are not looked at: the pads are SDL's (LivePads, padInput()).
  if (event.type == sf::Event::KeyPressed) {
    lastInput = Clock::now();
  }
}

void ScreensaverHold::update(bool paused, Clock::time_point now) {
  hold(!paused && now - lastInput < kAfterInput);
}
