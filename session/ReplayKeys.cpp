/*
 * Steps through the script's lines, giving each for its count of reads; after the last, only the
 * player's Escape comes through.
 */
#include "session/ReplayKeys.h"

ReplayKeys::ReplayKeys(const Script& script, KeySource& player) : script(script), player(player) {}

KeyState ReplayKeys::read() {
  KeyState keys;
  scripted = KeyState();
  if (!finished()) {
    keys = script.lines[line].keys;
    scripted = keys;
    if (++passOfLine >= script.lines[line].count) {
      ++line;
      passOfLine = 0;
    }
  }
  if (player.read().isDown(sf::Keyboard::Escape)) {
    keys.set(sf::Keyboard::Escape);
  }
  return keys;
}
