#include "desktop/SessionInhibit.h"

// Windows has no session bus: its hold is ScreensaverHold's own.
SessionInhibit::SessionInhibit() = default;

SessionInhibit::~SessionInhibit() = default;

std::string SessionInhibit::address() {
  return "";
}

void SessionInhibit::want(bool) {}
