#include "config/LogFile.h"

#include <cerrno>

#include "base/Files.h"

namespace {

// Writes all of TEXT to FD; false when it could not.
bool writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const long long put = Files::Output::write(fd, text.data() + done, text.size() - done);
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
    Files::Output::close(fd);
  }
}

bool LogFile::open(const std::string& path, std::size_t most) {
  maxBytes = most;
  Files::Error failure;
  const std::string folder = Files::folderOf(path);
  // Private, as the state folder is.
  if (!folder.empty() && !Files::makeFolders(folder, 0700, failure)) {
    error = "cannot make " + folder + ": " + failure.text;
    return false;
  }
  // Only a file is kept, never a folder or a link's target put in its place. The last
  // run's log is at most the cap and a line, so it is copied whole.
  const std::optional<Files::Info> old = Files::look(path, failure, true);
  std::string before;
  if (old && old->kind == Files::Kind::kRegular &&
      Files::read(path, most + (most >> 4), before, failure, Files::Cap::kStart) ==
          Files::Read::kRead) {
    Files::replace(previous(path), before, failure);
  }
  bool created = false;
  fd = Files::Output::open(path, created, failure);
  if (fd == -1 || !Files::Output::resize(fd, 0)) {
    error = "cannot write " + path + ": " + failure.text;
    if (fd != -1) {
      Files::Output::close(fd);
      fd = -1;
    }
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
