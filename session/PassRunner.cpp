/*
 * Runs one shell pass and fills `last` around it; the next pass overwrites that record.
 */
#include "session/PassRunner.h"

const PassRecord& PassRunner::pass() {
  last.ran = shell.levels[shell.currentIndex];
  music.calls.clear();
  shell.pass();
  ++last.tick;
  last.keys = shell.keys;
  last.open = frame.isOpen();
  last.music = music.calls;
  return last;
}
