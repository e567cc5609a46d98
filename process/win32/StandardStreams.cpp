#include "process/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

bool closed(FILE* stream) {
  const int fd = _fileno(stream);
  return fd < 0 || _get_osfhandle(fd) == -1;
}

}  // namespace

StandardStreams StandardStreams::open() {
  // The game has no console of its own (started from Explorer, it opens none): started
  // from one, it joins that one, for its Ctrl+C and for the streams it was not given.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (closed(stdout)) {
      std::freopen("CONOUT$", "w", stdout);
    }
    if (closed(stderr)) {
      std::freopen("CONOUT$", "w", stderr);
    }
  }
  StandardStreams streams;
  streams.inputClosed = closed(stdin);
  streams.outputClosed = closed(stdout);
  if (streams.inputClosed) {
    std::freopen("NUL", "r", stdin);
  }
  if (streams.outputClosed) {
    std::freopen("NUL", "w", stdout);
  }
  if (closed(stderr)) {
    std::freopen("NUL", "w", stderr);
  }
  // Text mode would write every \n of a trace as \r\n, and read a recording's the same way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return streams;
}
