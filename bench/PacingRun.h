#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// What one paced run records after every presented pass, and the figures it reports to
// the driver on standard output, one "name value" per line.
//
// CPU time is the whole process's, every thread included: Mesa's software renderer draws
// on threads of its own, so the main thread alone would hide most of a frame's cost. Under
// scripts/with-xvfb (XVFB_PID) the X server's CPU is recorded beside it, since a picture
// put through X costs the server what it saves the game.
class PacingRun {
 public:
  using Clock = std::chrono::steady_clock;
  // CPU figures leave out the first passes of a run or a level: Mesa compiles its shaders
  // on first use, which is start-up work, not the cost of a frame.
  static constexpr int kSettlePasses = 30;

  explicit PacingRun(int passes);

  // Called right after each pass's display() has returned.
  void passPresented();

  // From the exec the driver timed to `firstPresented`; printed only under the driver.
  static void reportStartup(Clock::time_point firstPresented);
  // Interval figures over passes (from, to], CPU per pass over the same passes.
  void reportPhase(const char* name, int from, int to) const;
  static void reportPeakMemory();
  // CPU of the whole run by thread name (Mesa's workers counted together): where it went.
  static void reportThreads();

  static std::int64_t processCpuNanoseconds();
  // User and system time of process `pid` from /proc (in clock ticks, 10 ms here), in ns.
  static std::int64_t otherCpuNanoseconds(int pid);

  // An interval longer than this is a late pass: the picture missed a whole frame.
  static constexpr double kLateMs = 25.0;

  std::vector<std::int64_t> presentedAt;  // steady clock, ns
  std::vector<std::int64_t> cpuAt;        // process CPU, ns
  int serverPid = 0;                      // the X server's, or 0 when unknown
  std::vector<std::int64_t> serverCpuAt;  // the X server's CPU, ns
};

// Reads the integer option "--NAME VALUE" into `value`, which an absent option leaves as it
// is; false when the value is missing or not a count from 1.
bool readIntOption(int argc, char** argv, const char* name, int& value);
