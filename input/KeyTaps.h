#pragma once

#include <SFML/Window/Event.hpp>
#include <bitset>
#include <vector>

#include "input/Gamepad.h"
#include "shell/KeyState.h"

// The keys pressed since the last pass read them. The keyboard is looked at once a pass, so
// a press that begins and ends between two looks (a quick tap, or a key a remapper or a
// macro tool sends) would be seen by no pass at all: it counts as held for the next pass.
// A key held over the look is seen there as before, and a key down at the last look was seen
// then: neither changes. (A press read just before a look whose event comes only after it
// is the same press, not a second one.)
class KeyTaps {
 public:
  // Takes a window event: a key pressed is kept until the next pass's look.
  void note(const sf::Event& event);
  // The keys a pass sees: those held at its look, and those pressed since the last one.
  KeyState seenBy(const KeyState& held);
  // No pass is to see the presses so far (the game is paused, or the watcher waits).
  void forget() {
    pressed = KeyState();
    heldAtLastLook = KeyState();
  }

 private:
  KeyState pressed;
  KeyState heldAtLastLook;
};

// The same for a pad (LivePads): a button pressed and let go between two reads counts as
// held for the next pass. SDL's events say every press, and they and the buttons' state
// are read as one, so a press since the last read is a new one whatever was held then.
class PadTaps {
 public:
  // SDL said that BUTTON (as Gamepad numbers them) went down.
  void down(int button);
  // The pad as the next pass sees it: HELD, and every button that went down since the last
  // read. PRESSED becomes the buttons pressed since then: those, and any held now that was
  // not held at the last read.
  Gamepad::State seenBy(const Gamepad::State& held, std::vector<int>& pressed);

 private:
  std::bitset<Gamepad::kButtonCount> wentDown;
  Gamepad::State heldAtLastRead;
};
