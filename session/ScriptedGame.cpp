#include "session/ScriptedGame.h"

ScriptedGame::ScriptedGame() {
  if (window.create()) {
    shell = std::make_unique<Shell>(window, keys, music);
  }
}

void ScriptedGame::pass(const KeyState& held) {
  keys.held = held;
  music.calls.clear();
  shell->pass();
}
