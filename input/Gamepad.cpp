/*
 * Reduces one connected joystick to a plain State, then turns a state into game keys through a
 * button table. readFirst() asks SFML; keys() works from its arguments alone, so the same state
 * and table give the same keys.
 */
#include "input/Gamepad.h"

Gamepad::State Gamepad::readFirst() {
  State pad;
  for (unsigned j = 0; j < sf::Joystick::Count; ++j) {
    if (!sf::Joystick::isConnected(j)) {
      continue;
    }
    pad.connected = true;
    const unsigned buttons = sf::Joystick::getButtonCount(j);
    for (unsigned b = 0; b < buttons && b < sf::Joystick::ButtonCount; ++b) {
      pad.buttons[b] = sf::Joystick::isButtonPressed(j, b);
    }
    const auto axis = [j](sf::Joystick::Axis a) {
      // An axis the pad lacks reads as centred and so presses nothing.
      return sf::Joystick::hasAxis(j, a) ? sf::Joystick::getAxisPosition(j, a) : 0.0f;
    };
    pad.x = axis(sf::Joystick::X);
    pad.y = axis(sf::Joystick::Y);
    pad.povX = axis(sf::Joystick::PovX);
    pad.povY = axis(sf::Joystick::PovY);
    break;
  }
  return pad;
}

Gamepad::ButtonKeys Gamepad::standardButtons() {
  ButtonKeys buttons;
  buttons.fill(sf::Keyboard::Unknown);
  buttons[kJumpButton] = sf::Keyboard::S;
  buttons[kThrustButton] = sf::Keyboard::A;
  buttons[kStartButton] = sf::Keyboard::Return;
  return buttons;
}

KeyState Gamepad::keys(const State& pad, const ButtonKeys& buttons) {
  KeyState keys;
  if (!pad.connected) {
    return keys;
  }
  // The limits are strict: an axis at 50 presses nothing, one at 51 gives Right. Stick and D-pad
  // are tested separately, so pushed opposite ways they hold Left and Right together.
  keys.set(sf::Keyboard::Left, pad.povX < -kPastHalfWay || pad.x < -kPastHalfWay);
  keys.set(sf::Keyboard::Right, pad.povX > kPastHalfWay || pad.x > kPastHalfWay);
  keys.set(sf::Keyboard::Down, pad.povY > kPastHalfWay || pad.y > kPastHalfWay);
  for (unsigned b = 0; b < sf::Joystick::ButtonCount; ++b) {
    if (pad.buttons[b] && buttons[b] != sf::Keyboard::Unknown) {
      keys.set(buttons[b]);
    }
  }
  return keys;
}
