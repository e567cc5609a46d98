#pragma once

#include <string>

#include "config/LogFile.h"
#include "config/SettingsFile.h"
#include "config/StateFile.h"
#include "live/Options.h"
#include "process/StandardStreams.h"
#include "session/Desync.h"
#include "session/RecordingCheck.h"
#include "session/Script.h"
#include "session/SessionLog.h"

class LiveGame;

// One run of the game as the player starts it, from the command line to the exit status:
// the options answered, the script and the outputs opened, the player's files read, the
// live game played pass by pass, then the state saved and the outputs finished.
class LiveRun {
 public:
  // TREE_DATA: the source tree whose pictures and music a program of the build tree reads
  // (empty for an installed one; base/DataFolder.h).
  LiveRun(const Options& options, const StandardStreams& streams, const char* treeData)
      : options(options), streams(streams), treeData(treeData) {}

  // The exit status (base/ExitStatus.h, or the signal's that ended the run).
  int run();
  // The last line the run said on standard error, with its newline; empty for none.
  static std::string lastLine();

 private:
  // The outputs and the script, before any window: a bad one leaves nothing behind. Zero
  // to go on, else the status to end with.
  int openFiles();
  void readPlayersFiles();
  // The passes, until the window closes, the script ends or a signal comes.
  void play(LiveGame& game);
  int finish(const LiveGame& game);

  // First, so that it is the last to go: every line of the run reaches it.
  LogFile log;
  const Options& options;
  const StandardStreams& streams;
  const char* treeData;
  Script script;
  RecordingCheck checks;
  Desync desync{checks};
  SessionLog session;
  SettingsFile settings;
  std::string statePath;
  StateFile state;
};
