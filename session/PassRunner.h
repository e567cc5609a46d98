#pragma once

#include "session/MusicLog.h"
#include "session/PassRecord.h"
#include "shell/FrameTarget.h"
#include "shell/Shell.h"

// The one way a pass is run and written down, for the live game and the scripted one:
// note the level about to run, empty the music log, run the pass, and hand back its
// record.
class PassRunner {
 public:
  PassRunner(Shell& shell, MusicLog& music, const FrameTarget& frame)
      : shell(shell), music(music), frame(frame) {}

  const PassRecord& pass();

  Shell& shell;
  MusicLog& music;
  const FrameTarget& frame;
  PassRecord last;  // the record of the last pass
};
