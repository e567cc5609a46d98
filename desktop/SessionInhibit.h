#pragma once

#include <memory>
#include <string>
#include <thread>

// The desktop's own screensaver hold, where a session D-Bus has one: Inhibit and UnInhibit
// on org.freedesktop.ScreenSaver. Without a session bus nothing is sent and nothing waits.
//
// The bus is a thread's of its own: it connects, greets the bus and makes the calls, while
// the game's thread only says whether it wants the hold. A bus that never answers (a
// socket that listens and no more) then costs the game nothing; on that thread, each step
// (the greeting, each call) is given up after kTimeoutMs, and with it the bus for the rest
// of the run. At the end the release is waited for at most kTimeoutMs, and a bus that has
// not answered by then is left: the bus drops the hold of a client that is gone.
class SessionInhibit {
 public:
  static constexpr int kTimeoutMs = 250;

  // Starts the bus's thread when the session names a bus (DBUS_SESSION_BUS_ADDRESS, else
  // the usual socket in XDG_RUNTIME_DIR); never starts a bus.
  SessionInhibit();
  ~SessionInhibit();
  SessionInhibit(const SessionInhibit&) = delete;
  SessionInhibit& operator=(const SessionInhibit&) = delete;

  // The bus's address from the environment; empty for none.
  static std::string address();

  // Ask for the hold, or its release; neither waits.
  void inhibit() { want(true); }
  void uninhibit() { want(false); }

  // What the two threads share; the bus's thread may outlive this object.
  struct Line;

 private:
  void want(bool held);

  std::shared_ptr<Line> line;
  std::thread worker;
};
