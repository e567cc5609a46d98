#pragma once

#include "platform/Gamepad.h"
#include "platform/KeyboardLayout.h"
#include "shell/KeySource.h"

class GameWindow;

// The live side of the keys: the keyboard and the first connected pad, together, and only
// while the game's window has the focus. SFML reads the keyboard of the whole desktop, so
// without the focus test keys typed into another program would play the game.
class LiveKeys : public KeySource {
 public:
  LiveKeys(const GameWindow& window, KeyboardLayout& layout);

  KeyState read() override;

  // The pass's keys from what the keyboard and the pad hold.
  static KeyState combine(bool focused, const KeyState& keyboard, const Gamepad::State& pad);

  const GameWindow& window;
  KeyboardLayout& layout;
};
