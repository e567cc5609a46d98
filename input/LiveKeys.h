#pragma once

#include "input/Gamepad.h"
#include "input/KeyBindings.h"
#include "input/KeyboardLayout.h"
#include "shell/KeySource.h"

class GameWindow;

// The live side of the keys: the keyboard and the first connected pad, together, and only
// while the game's window has the focus. SFML reads the keyboard of the whole desktop, so
// without the focus test keys typed into another program would play the game.
class LiveKeys : public KeySource {
 public:
  LiveKeys(const GameWindow& window, KeyboardLayout& layout, const KeyBindings& bindings);

  KeyState read() override;

  // The pass's keys from the game keys the keyboard gives and what the pad holds.
  static KeyState combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad,
                          const Gamepad::ButtonKeys& buttons = Gamepad::standardButtons());

  const GameWindow& window;
  KeyboardLayout& layout;
  const KeyBindings& bindings;          // the player's keys become the game's own here
  std::vector<sf::Keyboard::Key> keys;  // the physical keys looked at
  Gamepad::ButtonKeys buttons;
};
