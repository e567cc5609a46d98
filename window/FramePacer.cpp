/*
 * Sleeps until the current pass's deadline, counted from `start`: pass 3 is due after 50000000 ns
 * at speed 0 and after 25000000 ns at speed 1.
 */
#include "window/FramePacer.h"

#include <thread>

void FramePacer::wait() {
  const Clock::time_point now = Clock::now();
  if (!started) {
    started = true;
    start = now;
    passes = 0;
  }
  ++passes;
  const std::int64_t nanoseconds = speed >= 0 ? passes * 1000000000 / (kPassesPerSecond << speed)
                                              : (passes << -speed) * 1000000000 / kPassesPerSecond;
  const Clock::time_point deadline = start + std::chrono::nanoseconds(nanoseconds);
  if (now - deadline > kStallLimit) {
    start = now;
    passes = 0;
    return;
  }
  std::this_thread::sleep_until(deadline);
}
