#pragma once

#include <string>

#include "process/DisplayHandle.h"

// A connection of our own to the X display, made before SFML is asked for anything:
// SFML aborts the process when it cannot reach a display, so the programs check first.
// The connection is held for the whole run, because a bare X server (Xvfb) resets when
// its last client leaves and would then refuse the connection SFML makes next.
class DisplayConnection {
 public:
  // The fewest bits a pixel the programs draw with: on a shallower screen SFML crashes
  // making its first OpenGL context (8 bits, with a colour map) or X refuses its window (15).
  static constexpr int kLeastDepth = 16;

  DisplayConnection();
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  bool isOpen() const { return display != nullptr; }

  // Bits a pixel of the display's default screen; the connection must be open.
  int depth() const;

  // Whether the server offers OpenGL (GLX), which every window and texture needs.
  bool hasOpenGL() const;

  // Why the programs cannot draw here, as the end of a sentence: no display, or one they
  // cannot draw on; empty when they can. The one check both programs make.
  std::string problem() const;

  DisplayHandle display;
};
