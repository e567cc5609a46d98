#pragma once

#include <cstdint>
#include <string>

struct DBusConnection;

// The desktop's own screensaver hold, where a session D-Bus has one: Inhibit and UnInhibit
// on org.freedesktop.ScreenSaver. Without a session bus nothing is sent and nothing waits;
// a bus or a service that fails or is slow to answer is given up for the rest of the run,
// so a call never costs the game more than one short timeout. The bus drops the hold of a
// client that dies.
class SessionBusInhibit {
 public:
  static constexpr int kTimeoutMs = 250;

  // Connects when the session names a bus (DBUS_SESSION_BUS_ADDRESS, else the usual socket
  // in XDG_RUNTIME_DIR); never starts one.
  SessionBusInhibit();
  ~SessionBusInhibit();
  SessionBusInhibit(const SessionBusInhibit&) = delete;
  SessionBusInhibit& operator=(const SessionBusInhibit&) = delete;

  // The bus's address from the environment; empty for none.
  static std::string address();

  void inhibit();
  void uninhibit();

  DBusConnection* connection = nullptr;
  bool inhibited = false;
  std::uint32_t cookie = 0;

 private:
  void giveUp();
};
