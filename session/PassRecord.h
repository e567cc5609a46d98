#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/KeyState.h"

class Level;

// What one pass did, as the recording and the trace write it down.
struct PassRecord {
  std::uint64_t tick = 0;          // the pass's number, from 1
  const Level* ran = nullptr;      // the level that ran it: the one current before it
  KeyState keys;                   // the keys it read
  bool open = true;                // the frame target still open after it
  std::vector<std::string> music;  // its music calls ("play", "stop", "offset 8.556")
};
