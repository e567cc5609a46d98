#pragma once

#include <SFML/Window/Joystick.hpp>
#include <array>

#include "shell/KeyState.h"

// A pad drives the same game keys as the keyboard, mapped as on the common layout of a
// standard pad: the D-pad or the left stick past half way for Left, Right and Down, the
// bottom face button to jump (S), the left one to thrust (A), Start to leave the title
// screen (Return); the settings file may move the buttons. Nothing on the pad quits the game.
class Gamepad {
 public:
  static constexpr unsigned kJumpButton = 0;
  static constexpr unsigned kThrustButton = 2;
  static constexpr unsigned kStartButton = 7;
  static constexpr float kPastHalfWay = 50.0f;  // axes run from -100 to 100

  // One pad as read at one moment.
  struct State {
    bool connected = false;
    bool buttons[sf::Joystick::ButtonCount] = {};
    float x = 0.0f;  // left stick, right positive
    float y = 0.0f;  // left stick, down positive
    float povX = 0.0f;
    float povY = 0.0f;
  };

  // The first connected joystick, or a disconnected state when there is none. The window's
  // event loop keeps SFML's joystick states current, plugging and unplugging included.
  static State readFirst();

  // Each button's game key, sf::Keyboard::Unknown for none.
  using ButtonKeys = std::array<sf::Keyboard::Key, sf::Joystick::ButtonCount>;
  static ButtonKeys standardButtons();

  // The game keys a pad state holds down, its buttons as `buttons` maps them.
  static KeyState keys(const State& pad, const ButtonKeys& buttons = standardButtons());
};
