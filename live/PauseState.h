#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <vector>

// Whether the live game is paused, and the player's ways to pause and resume, in one place
// for whoever configures them. A pause holds no pass at all: the shell never learns of it,
// so a session with pauses replays to the same trace as its live run.
class PauseState {
 public:
  // Looks at one window event: a pause key or pad button toggles; true when it changed
  // `paused`, or when the focus went (which judgeFocus() judges).
  bool handle(const sf::Event& event, bool focused);
  // After a turn's events: the focus gone and not back pauses, and the game stays paused
  // when it comes back. Judged on the focus the events leave, since X moves the focus
  // within one window too (from the pointer's to the window's own) with a loss and a gain
  // sent together.
  void judgeFocus(bool focused);

  std::vector<sf::Keyboard::Key> keys{sf::Keyboard::P, sf::Keyboard::Pause};
  unsigned padButton = 6;  // Back, on the common layout of a standard pad
  bool pauseOnFocusLoss = true;

  bool paused = false;
  bool focusWent = false;  // a loss of the focus seen since the last judgeFocus()
};
