#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <vector>

#include "input/LayoutWatch.h"
#include "process/DisplayHandle.h"
#include "shell/KeyState.h"

// Finds the keys the letters are on. SFML looks a letter key up by its Latin symbol, and a
// layout without Latin letters (a single Cyrillic or Greek one) has no key with it: there a
// letter is taken at its physical place on a standard keyboard (A at the XKB key name AC01,
// S at AC02...). A layout that has the letters keeps them where they are, as on AZERTY.
// Escape, Return, the arrows and the other keys that are not letters are SFML's. The places
// are looked up again whenever the server says the layout changed.
class KeyboardLayout {
 public:
  static constexpr int kNoKey = 0;  // X keycodes start at 8

  // Looks the layout up when the game starts.
  explicit KeyboardLayout(DisplayHandle display);

  // Which of `keys` are down now: each where SFML's isKeyPressed reads it, and letters at
  // their physical places where the layout has no key with them. Under X one look at the
  // keyboard's state serves them all. A changed layout is looked up first.
  KeyState read(const std::vector<sf::Keyboard::Key>& keys);

  // Finds where the letters are taken, and where each key is read, under the layout the
  // server has now.
  void lookUp();

  // The X keycode a letter the layout lacks is read at; kNoKey for every other key.
  int placeOf(sf::Keyboard::Key key) const;

  DisplayHandle display;
  LayoutWatch changes;      // the layout switched since it was read
  int physicalLetters[26];  // A to Z: an X keycode, or kNoKey where the layout has the letter
  // Every key's X keycode, the letter's place or its symbol's key; kNoKey where it has none.
  std::array<int, sf::Keyboard::KeyCount> codes{};
};
