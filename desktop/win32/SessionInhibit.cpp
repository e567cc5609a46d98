#include "desktop/dbus/SessionBusInhibit.h"

// Windows has no session bus: its hold is ScreensaverHold's own.
SessionBusInhibit::SessionBusInhibit() = default;

SessionBusInhibit::~SessionBusInhibit() = default;

std::string SessionBusInhibit::address() {
  return "";
}

void SessionBusInhibit::want(bool) {}
