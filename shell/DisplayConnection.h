#pragma once

struct _XDisplay;

// A connection of our own to the X display, made before SFML is asked for anything:
// SFML aborts the process when it cannot reach a display, so the programs check first.
// The connection is held for the whole run, because a bare X server (Xvfb) resets when
// its last client leaves and would then refuse the connection SFML makes next.
class DisplayConnection {
 public:
  DisplayConnection();
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  bool isOpen() const { return display != nullptr; }

  _XDisplay* display;
};
