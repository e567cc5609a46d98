#include "config/PlayerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Appends what `fd` holds to `text`, up to a byte past `maxBytes`; false, with `error`, on
// a failed read or past the cap (the file grew after its size was read).
bool readUpTo(int fd, std::size_t maxBytes, std::string& text, std::string& error) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (got == 0) {
      return true;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > maxBytes) {
      return false;
    }
  }
}

}  // namespace

bool PlayerFile::read(const std::string& path, std::size_t maxBytes) {
  text.clear();
  missing = false;
  error.clear();
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes / 1024) + " KiB";
  // Non-blocking, so that a named pipe in the file's place cannot hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      missing = true;
      return true;
    }
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
  } else {
    // Too large as it stands, or grown past the cap while it was read.
    const bool fits = static_cast<unsigned long long>(info.st_size) <= maxBytes &&
                      (readUpTo(fd, maxBytes, text, error) || !error.empty());
    if (!fits) {
      error = tooLarge;
    }
  }
  ::close(fd);
  if (!error.empty()) {
    text.clear();
    return false;
  }
  return true;
}

bool PlayerFile::makeFolders(const std::string& folder) {
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
  }
  return true;
}
