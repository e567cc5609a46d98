#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <string>

#include "shell/FrameTarget.h"

class GameWindow;
struct Script;

// Watching a recording in the window (--replay). The keyboard does not drive the game
// then, so its keys steer the watching: Space pauses and resumes, Right steps one pass
// while paused, Up and Down double and halve the speed (1/8x to 8x). The window's title
// says where the watching is: "Ostrevanne (replay: pass N of M, 2x)".
//
// Its keys come to steer() from the live game's one handler of the window's keys, once a
// press (a key held steps once). Nothing here reaches the game: the passes and their keys
// are the script's, whatever the speed, pauses and steps.
class ReplayWatch {
 public:
  // The speed is 2 to the power `speed`, from kSlowest to kFastest.
  static constexpr int kSlowest = -3;
  static constexpr int kFastest = 3;

  // Reads the events of FRAME (the window as the live shell sees it) while no pass runs;
  // WINDOW gets the title and the pacer's speed.
  ReplayWatch(GameWindow& window, FrameTarget& frame, const Script& script);

  // Whether the next pass is to run now: not while paused, unless a step was asked for.
  bool runsPass();
  // Instead of a pass: the window's events (the close button, Escape and the watching
  // keys), then a sixtieth of a second's wait.
  void idle();
  // After each pass: the title follows it.
  void passed();
  // A watching key pressed: Space, Right, Up or Down.
  void steer(sf::Keyboard::Key key);
  // The window is made again (full screen and back), with the plain title.
  void windowRemade() { shownTitle.clear(); }

  std::string title() const;
  // The state as the picture shows it: "PASS 120 OF 3000  2X  PAUSED".
  std::string state() const;

  GameWindow& window;
  FrameTarget& frame;
  std::uint64_t passes = 0;  // the script's
  std::uint64_t shown = 0;   // the passes played so far
  bool paused = false;
  int steps = 0;  // asked for while paused, not yet run
  int speed = 0;

 private:
  void retitle();
  std::string shownTitle;
};
