#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <vector>

#include "input/Gamepad.h"

// Whether the live game is paused, and the player's ways to pause and resume, in one place
// for whoever configures them. A pause holds no pass at all: the shell never learns of it,
// so a session with pauses replays to the same trace as its live run.
class PauseState {
 public:
  // Looks at one window event: a pause key toggles; true when it changed `paused`, or
  // when the focus went (which judgeFocus() judges). SFML's pad events are not looked at: the
  // pads are read through SDL (LivePads), which names their buttons.
  bool handle(const sf::Event& event);
  // A button pressed on the pad the game reads (as Gamepad numbers them): the pause
  // button toggles, with the focus only; true when it changed `paused`.
  bool padPress(int button, bool focused);
  // After a turn's events: the focus gone and not back pauses, and the game stays paused
  // when it comes back. Judged on the focus the events leave, since X moves the focus
  // within one window too (from the pointer's to the window's own) with a loss and a gain
  // sent together.
  void judgeFocus(bool focused);

  std::vector<sf::Keyboard::Key> keys{sf::Keyboard::P, sf::Keyboard::Pause};
  std::vector<int> padButtons{Gamepad::kBack};
  bool pauseOnFocusLoss = true;

  bool paused = false;
  bool focusWent = false;  // a loss of the focus seen since the last judgeFocus()
};
