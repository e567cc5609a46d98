#pragma once

// The signals a program must meet on purpose.
//
// SIGPIPE (a reader gone from a pipe) and SIGXFSZ (past the file size limit) would kill the
// program without a word in the middle of a write; ignored, the write fails and the
// program says so. SIGTERM, SIGINT and SIGHUP end a run as the window's close button does:
// the handler only notes the signal, the loop ends at its next pass, and everything
// written so far is flushed and closed before the program ends by the same signal.
class Signals {
 public:
  // Call first thing: from here on a lost write is an error, not a death.
  static void ignoreWriteFaults();
  // Call once the program's own files are open, just before its loop: until then the
  // signals keep their default and end it at once.
  static void catchStops();
  // The stop signal that came, or 0.
  static int stop();
  // Ends the program by SIGNAL, as if it had not been caught (status 128+SIGNAL to a
  // shell). Returns only if the signal does not end it.
  static int endBy(int signal);
};
