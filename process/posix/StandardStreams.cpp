#include "process/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Whether FD was closed; if so, /dev/null now holds it (open() takes the lowest free
// descriptor, and every lower one is open by then).
bool fillIfClosed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
    return false;
  }
  const int null = ::open("/dev/null", O_RDWR);
  if (null != -1 && null != fd) {
    // Something else took the number meanwhile: keep ours in place all the same.
    dup2(null, fd);
    ::close(null);
  }
  return true;
}

}  // namespace

StandardStreams StandardStreams::open() {
  StandardStreams streams;
  streams.inputClosed = fillIfClosed(STDIN_FILENO);
  streams.outputClosed = fillIfClosed(STDOUT_FILENO);
  // Nothing tells the player that standard error is gone: it is only kept off the X socket.
  fillIfClosed(STDERR_FILENO);
  return streams;
}

void StandardStreams::alert(const std::string&) const {}
