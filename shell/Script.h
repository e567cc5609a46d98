#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/KeyState.h"

// A replay script: one line per run of passes, "COUNT [KEY ...]".
struct ScriptLine {
  std::uint32_t count;
  KeyState keys;
};

struct Script {
  static constexpr std::uint32_t kMaxCount = 10000000;

  // Reads the whole text; on a fault returns false with `error` naming the line.
  bool parse(const std::string& text);
  // Reads and parses the file at `path`; on a fault returns false with `error` saying what.
  bool load(const std::string& path);

  std::vector<ScriptLine> lines;
  std::string error;
};
