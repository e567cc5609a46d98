#pragma once

#include "shell/KeySource.h"

// The scripted side of the keys: exactly the keys its driver holds in `held`.
class ScriptedKeys : public KeySource {
 public:
  KeyState read() override { return held; }

  KeyState held;
};
