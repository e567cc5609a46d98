/*
 * Builds the shell and its runner only once the window exists; check ready() before pass().
 */
#include "session/ScriptedGame.h"

ScriptedGame::ScriptedGame() {
  if (window.create()) {
    shell = std::make_unique<Shell>(window, keys, music);
    runner.emplace(*shell, music, window);
  }
}

const PassRecord& ScriptedGame::pass(const KeyState& held) {
  keys.held = held;
  return runner->pass();
}
