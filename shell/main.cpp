/*
 * Sets up the streams, the signal handling and the options before the run starts; the run's status
 * becomes the exit code, and a non-zero one also raises an alert.
 */
#include "live/LiveRun.h"
#include "live/Options.h"
#include "process/CommandLine.h"
#include "process/Signals.h"
#include "process/StandardStreams.h"

int main(int argc, char** argv) {
  const StandardStreams streams = StandardStreams::open();
  Signals::ignoreWriteFaults();
  Options options;
  CommandLine arguments(argc, argv);
  options.parse(arguments.count(), arguments.values());  // a bad option is the run's first answer
  const int status = LiveRun(options, streams, OSTREVANNE_TREE_DATA).run();
  if (status != 0) {
    streams.alert(LiveRun::lastLine());
  }
  return status;
}
