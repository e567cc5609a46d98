/*
 * The handler leaves the signal's number in `caught`; stop() reports it and endBy() raises it
 * again.
 */
#include "process/Signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void noteStop(int signal) {
  caught = signal;
}

constexpr int kStops[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void Signals::ignoreWriteFaults() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void Signals::catchStops() {
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  // Calls such as read() resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : kStops) {
    sigaction(signal, &action, nullptr);
  }
}

int Signals::stop() {
  return caught;
}

int Signals::endBy(int signal) {
  // Without the default action back, raise() would only run noteStop again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  return 128 + signal;
}
