#pragma once

#include <string>

// Standard input, output and error as the program found them at start-up.
//
// A program started with one of descriptors 0 to 2 closed would hand that number to the
// next file it opens: the X connection, say, which would then receive what is meant for
// standard error (and Xlib would wait on it for ever). open() fills each closed one with
// /dev/null before anything else is opened, and remembers which ones were closed, so that
// a program whose output has nowhere to go can say so instead of losing it.
struct StandardStreams {
  // Call first thing in main().
  static StandardStreams open();

  // Writes TEXT to standard output and flushes it; false when the text did not get there
  // (the output was closed at start-up, or a write failed).
  bool print(const std::string& text) const;
  // Shows the LINE a run ended on where a player without a terminal sees it: on Windows,
  // a message box when the program has no console; elsewhere nothing more, as the line is
  // on standard error already.
  void alert(const std::string& line) const;

  bool inputClosed = false;
  bool outputClosed = false;
  bool errorUnseen = false;  // standard error goes nowhere a player sees (Windows)
};
