#pragma once

#include "shell/KeySource.h"

// The live side of the keys: the keyboard as it is when the pass asks.
class LiveKeys : public KeySource {
 public:
  KeyState read() override;
};
