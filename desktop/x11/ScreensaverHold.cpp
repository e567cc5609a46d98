/*
 * Turns recent input into a screensaver hold: noteInput() stamps the time, update() compares it
 * with the clock, and hold() passes a change on to the X server and the session bus.
 */
#include "desktop/ScreensaverHold.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cmath>

#include "input/Gamepad.h"

ScreensaverHold::ScreensaverHold(_XDisplay* display) : display(display) {
  int event = 0;
  int error = 0;
  // With a null display or no extension on the server, the bus is the one hold left.
  hasExtension = display && XScreenSaverQueryExtension(display, &event, &error);
}

ScreensaverHold::~ScreensaverHold() {
  hold(false);
}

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

void ScreensaverHold::hold(bool on) {
  // X counts suspend calls, so a repeated one would need as many releases.
  if (on == held) {
    return;
  }
  held = on;
  if (hasExtension) {
    XScreenSaverSuspend(display, on ? True : False);
    XFlush(display);
  }
  if (on) {
    bus.inhibit();
  } else {
    bus.uninhibit();
  }
}
