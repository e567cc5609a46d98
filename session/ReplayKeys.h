#pragma once

#include <cstddef>
#include <cstdint>

#include "session/Script.h"
#include "shell/KeySource.h"

// The keys of a script played in the live window (--replay): one script pass a read, and
// nothing from the player but Escape, which still ends the game early.
class ReplayKeys : public KeySource {
 public:
  ReplayKeys(const Script& script, KeySource& player);

  // True once every pass of the script has been read.
  bool finished() const { return line >= script.lines.size(); }

  KeyState read() override;

  KeyState scripted;  // the script's keys of the last pass read, without the player's Escape

  const Script& script;
  KeySource& player;
  std::size_t line = 0;
  std::uint32_t passOfLine = 0;
};
