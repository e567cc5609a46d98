#pragma once

#include <SFML/Window/Event.hpp>
#include <chrono>

#include "desktop/SessionInhibit.h"
#include "process/DisplayHandle.h"

// Keeps the screen from blanking while the game is played: from its start, and for five
// minutes after the last key or pad input, unless paused. A pad's buttons do not reset the
// desktop's idle timer, which is why this is needed at all; the five minutes let a game
// left on its title screen blank as the desktop would. Two holds, for the two kinds of
// desktop: the X server's screen-saver extension (XScreenSaverSuspend) and the session
// bus's org.freedesktop.ScreenSaver (on Windows, the thread's execution state, and no bus).
// Both end with the process, however it ends.
class ScreensaverHold {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::minutes kAfterInput{5};

  explicit ScreensaverHold(DisplayHandle display);
  ~ScreensaverHold();
  ScreensaverHold(const ScreensaverHold&) = delete;
  ScreensaverHold& operator=(const ScreensaverHold&) = delete;

  // Looks at one window event: a key pressed is input.
  void noteInput(const sf::Event& event);
  // A pad's button or stick moved (LivePads::touched).
  void padInput() { lastInput = Clock::now(); }
  // Holds or releases as the state asks; cheap when nothing changes.
  void update(bool paused, Clock::time_point now);

  DisplayHandle display;
  bool hasExtension = false;
  bool held = false;
  Clock::time_point lastInput = Clock::now();
  SessionInhibit bus;

 private:
  void hold(bool on);
  // The system's own hold, on or off (ScreensaverHold.cpp in x11/, win32/); hold() has
  // already made sure it changes.
  void holdOnSystem(bool on);
};
