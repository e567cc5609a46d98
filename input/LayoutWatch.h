#pragma once

#include "process/DisplayHandle.h"

// Tells when the keyboard's mapping changed (a new layout from setxkbmap or a desktop's
// switcher), so that the game can look its keys up again. It asks the server for XKB's
// new-keyboard and map events on the programs' own connection, and takes the core
// MappingNotify too, which servers without XKB send. The game's window events come through
// SFML's connection, not this one, so this one is read every pass, without waiting.
class LayoutWatch {
 public:
  explicit LayoutWatch(DisplayHandle display);

  // Whether the mapping changed since the last call; reads whatever the connection holds
  // and never blocks.
  bool changed();

  DisplayHandle display;
  int xkbEvent = -1;  // the first event code of XKB on this server; -1: no XKB
};
