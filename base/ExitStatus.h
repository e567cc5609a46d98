#pragma once

// The exit statuses of both programs, the game and the replay tool, as their manual pages
// give them. A program ended by a signal exits as the shell's convention has it (128 + the
// signal; Signals::endBy).
namespace ExitStatus {

constexpr int kOk = 0;          // played, or replayed, to the end
constexpr int kCannotRun = 1;   // no data folder, no display fit to draw on, output lost
constexpr int kBadInput = 2;    // a bad option, path, script or OSTREVANNE_DATA
constexpr int kDesync = 3;      // a replay that left its recording's checks
constexpr int kUnverified = 4;  // --verify of a script that holds no check to compare

}  // namespace ExitStatus
