#include "desktop/ScreensaverHold.h"

ScreensaverHold::~ScreensaverHold() {
  hold(false);
}

void ScreensaverHold::noteInput(const sf::Event& event) {
  // SFML's pad events are not looked at: the pads are SDL's (LivePads, padInput()).
  if (event.type == sf::Event::KeyPressed) {
    lastInput = Clock::now();
  }
}

void ScreensaverHold::update(bool paused, Clock::time_point now) {
  hold(!paused && now - lastInput < kAfterInput);
}

void ScreensaverHold::hold(bool on) {
  if (on == held) {
    return;
  }
  held = on;
  holdOnSystem(on);
  if (on) {
    bus.inhibit();
  } else {
    bus.uninhibit();
  }
}
