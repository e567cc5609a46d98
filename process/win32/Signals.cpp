#include "process/Signals.h"

#include <windows.h>

#include <csignal>

// Windows has no signals that end a program in a write, and its stops come as console
// events: Ctrl+C and Ctrl+Break as SIGINT, the console's closing, a log-off or a shutdown as
// SIGTERM. They end a run as the window's close button does.

namespace {

volatile LONG caught = 0;

BOOL WINAPI noteEvent(DWORD event) {
  const bool closing =
      event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  InterlockedExchange(&caught, closing ? SIGTERM : SIGINT);
  if (closing) {
    // Windows ends the process once this returns: wait for the loop to end it first, for
    // as long as Windows lets a console's program (5 s).
    Sleep(10000);
  }
  return TRUE;
}

}  // namespace

void Signals::ignoreWriteFaults() {}

void Signals::catchStops() {
  SetConsoleCtrlHandler(noteEvent, TRUE);
}

int Signals::stop() {
  return static_cast<int>(caught);
}

int Signals::endBy(int signal) {
  return 128 + signal;
}
