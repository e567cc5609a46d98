#include "config/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/PlayerFile.h"

namespace {

// Writes all of TEXT to FD; false when it could not.
bool writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

LogFile::~LogFile() {
  if (followed) {
    followed->rdbuf(onward);
  }
  if (fd != -1) {
    ::close(fd);
  }
}

bool LogFile::open(const std::string& path, std::size_t most) {
  maxBytes = most;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !PlayerFile::makeFolders(path.substr(0, slash))) {
    error = "cannot make " + path.substr(0, slash) + ": " + std::strerror(errno);
    return false;
  }
  // Only a file is kept, never a folder or a link's target put in its place.
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    std::rename(path.c_str(), previous(path).c_str());
  }
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd == -1) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void LogFile::follow(std::ostream& stream) {
  followed = &stream;
  onward = stream.rdbuf(this);
}

int LogFile::overflow(int c) {
  if (c == traits_type::eof()) {
    return traits_type::not_eof(c);
  }
  const char symbol = static_cast<char>(c);
  return xsputn(&symbol, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LogFile::xsputn(const char* text, std::streamsize size) {
  std::lock_guard<std::mutex> held(lock);
  // Standard error first, and whatever the log makes of it.
  const std::streamsize said = onward ? onward->sputn(text, size) : size;
  keep(text, static_cast<std::size_t>(size));
  return said;
}

int LogFile::sync() {
  std::lock_guard<std::mutex> held(lock);
  return onward ? onward->pubsync() : 0;
}

void LogFile::keep(const char* text, std::size_t size) {
  if (fd == -1 || full) {
    return;
  }
  for (std::size_t i = 0; i < size; ++i) {
    line += text[i];
    // A line without an end, longer than the log, is as good as a flood.
    if (text[i] == '\n' || line.size() > maxBytes) {
      writeLine();
    }
    if (full) {
      return;
    }
  }
}

void LogFile::writeLine() {
  if (written + line.size() > maxBytes) {
    full = true;
    writeAll(fd, "ostrevanne: the log stops here, at " + std::to_string(maxBytes >> 10) +
                     " KiB; the rest went to standard error only\n");
  } else if (writeAll(fd, line)) {
    written += line.size();
  } else {
    full = true;  // a full disk: nothing more is tried
  }
  line.clear();
}
