#pragma once

#include <SFML/Window/Keyboard.hpp>

#include "platform/KeyboardWatch.h"
#include "shell/KeyState.h"

struct _XDisplay;

// Finds the keys the game's letters are on. SFML looks a letter key up by its Latin symbol,
// and a layout without Latin letters (a single Cyrillic or Greek one) has no key with it:
// there A and S are taken at the physical place of A and S on a standard keyboard (the XKB
// key names AC01 and AC02). A layout that has the letters keeps them where they are, as on
// AZERTY. Escape, Return and the arrows are the same on every layout. The places are looked
// up again whenever the server says the layout changed.
class KeyboardLayout {
 public:
  static constexpr int kNoKey = 0;  // X keycodes start at 8

  // Looks the layout up when the game starts.
  explicit KeyboardLayout(_XDisplay* display);

  // The game keys down now: through SFML, and A and S at their physical places where the
  // layout has no key with their letter (one look at the keyboard's state for both). A
  // changed layout is looked up first.
  KeyState read();

  // Finds where A and S are taken under the layout the server has now.
  void lookUp();

  _XDisplay* display;
  KeyboardWatch watch;
  int physicalA = kNoKey;  // an X keycode, or kNoKey while SFML finds the letter
  int physicalS = kNoKey;
};
