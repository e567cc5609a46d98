#pragma once

#include "shell/KeyState.h"

// Where a pass's keys come from. The shell asks once per pass, right after the window's
// events and before the Escape test; every read in that pass sees the same keys.
//   live:     LiveKeys (the keyboard, while the game's window has the focus)
//   scripted: ScriptedKeys (whatever its driver holds: a replay script, a test)
class KeySource {
 public:
  virtual KeyState read() = 0;

 protected:
  ~KeySource() = default;
};
