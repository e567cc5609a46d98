#pragma once

#include <chrono>
#include <cstdint>

// Holds the live game at 60 passes a second. Each pass waits for its own deadline, a
// whole number of 1/60 s from a fixed start, so a sleep that overshoots is paid back by
// the next one instead of slowing the game (relative sleeps of 1/60 s add up their
// overshoots and run slow). After a long stall it starts counting afresh rather than racing through
// the missed passes. Only the window side reads this clock; the game itself counts passes.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t kPassesPerSecond = 60;
  static constexpr std::chrono::milliseconds kStallLimit{100};

  // Called once per pass, after the frame is presented.
  void wait();

  // Passes a second: kPassesPerSecond times 2 to the power `speed` (watching a replay
  // faster or slower); 0 for the game itself.
  int speed = 0;
  bool started = false;
  Clock::time_point start;
  std::int64_t passes = 0;
};
