#pragma once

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
// It is the frame target the shell draws on, forwarding everything to the window and
// reading each event on its way to the shell. Nothing here reaches the game: the passes
// and their keys are the script's, whatever the speed, pauses and steps.
class ReplayWatch : public FrameTarget {
 public:
  // The speed is 2 to the power `speed`, from kSlowest to kFastest.
  static constexpr int kSlowest = -3;
  static constexpr int kFastest = 3;

  // Draws on NEXT (the window as the live shell sees it); WINDOW gets the title and the
  // pacer's speed.
  ReplayWatch(GameWindow& window, FrameTarget& next, const Script& script);

  // Whether the next pass is to run now: not while paused, unless a step was asked for.
  bool runsPass();
  // Instead of a pass: the window's events (the close button, Escape and the watching
  // keys), then a sixtieth of a second's wait.
  void idle();
  // After each pass: the title follows it.
  void passed();

  std::string title() const;

  bool isOpen() const override;
  bool pollEvent(sf::Event& event) override;
  void close() override;
  void clear(const sf::Color& colour) override;
  sf::RenderTarget& world() override;
  void setView(const sf::View& view) override;
  void display() override;

  GameWindow& window;
  FrameTarget& next;
  std::uint64_t passes = 0;  // the script's
  std::uint64_t shown = 0;   // the passes played so far
  bool paused = false;
  int steps = 0;  // asked for while paused, not yet run
  int speed = 0;

 private:
  void steer(const sf::Event& event);
  void retitle();
  std::string shownTitle;
};
