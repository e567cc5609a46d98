#include "live/LiveRun.h"
#include "live/Options.h"
#include "process/Signals.h"
#include "process/StandardStreams.h"

int main(int argc, char** argv) {
  const StandardStreams streams = StandardStreams::open();
  Signals::ignoreWriteFaults();
  Options options;
  options.parse(argc, argv);  // a bad option is the run's first answer
  return LiveRun(options, streams, OSTREVANNE_TREE_DATA).run();
}
