#include "session/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

OutputFile::~OutputFile() {
  close();
}

bool OutputFile::open(const std::string& name) {
  path = name;
  created = false;
  if (path == kStandardOutput) {
    // The shell made it and set where it writes from (>> appends): never emptied nor cut
    // back here, as a device is not.
    fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd == -1) {
      return false;
    }
    const std::optional<FileId> file = FileId::of(fd);
    if (!file) {
      const int cause = errno;
      close();
      errno = cause;
      return false;
    }
    id = *file;
    regular = false;
    struct stat info {};
    pipe = fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
    return true;
  }
  // Made here, or there already: only a file made here may be removed again.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created = fd != -1;
  if (fd == -1 && errno == EEXIST) {
    // Not O_TRUNC: it may yet turn out to be the script being played.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fd == -1) {
    return false;
  }
  struct stat info {};
  const std::optional<FileId> file = FileId::of(fd);
  if (!file || fstat(fd, &info) != 0) {
    const int cause = errno;
    discard();
    errno = cause;
    return false;
  }
  id = *file;
  regular = S_ISREG(info.st_mode);
  pipe = S_ISFIFO(info.st_mode);
  return true;
}

bool OutputFile::probe() {
  if (!regular) {
    // A write of nothing reaches the device (/dev/full refuses it) and shows nothing to a
    // pipe's reader.
    return ::write(fd, "", 0) == 0;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return false;
  }
  if (info.st_size > 0) {
    return true;
  }
  // One byte, taken back at once: a disk without room for it fails here.
  if (pwrite(fd, "\n", 1, 0) != 1) {
    const int cause = errno == 0 ? ENOSPC : errno;
    ftruncate(fd, 0);
    errno = cause;
    return false;
  }
  return ftruncate(fd, 0) == 0;
}

bool OutputFile::empty() {
  written = 0;
  return !regular || (ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0);
}

bool OutputFile::write(const std::string& text, std::uint64_t pass) {
  if (!regular) {
    return queue(text, pass);
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == -1 && errno == EINTR) {
      continue;
    } else {
      const int cause = n == 0 ? ENOSPC : errno;
      if (regular && done > 0) {
        // Back to the last whole line, so that what is on disk still reads back.
        if (ftruncate(fd, static_cast<off_t>(written)) == 0) {
          lseek(fd, static_cast<off_t>(written), SEEK_SET);
        }
      }
      errno = cause;
      return false;
    }
  }
  written += text.size();
  return true;
}

bool OutputFile::queue(const std::string& text, std::uint64_t pass) {
  if (!writer) {
    writer = std::make_unique<WriterThread>(fd);
  }
  if (writer->failure() == 0 && (text.empty() || writer->put(text, pass))) {
    return true;
  }
  if (writer->failure() == 0 && waitUntil) {
    const WriterThread::Wait wait = writer->waitForRoom(text.size(), kPatience, waitUntil);
    if (wait == WriterThread::Wait::kDone && writer->put(text, pass)) {
      return true;
    }
    if (wait == WriterThread::Wait::kStalled) {
      cutHere("nothing read from it before the stop", true);
      return false;
    }
  }
  if (const int failure = writer->failure(); failure != 0) {
    lostFrom = writer->passWritten() + 1;
    errno = failure;
    return false;
  }
  cutHere(
      "nothing read from it while " + std::to_string(WriterThread::kBound >> 20) + " MiB waited",
      false);
  return false;
}

void OutputFile::cutHere(const std::string& why, bool ending) {
  writer->abandon();
  cut = true;
  // A write into a pipe is all or nothing: the one in hand lands only if the program lives
  // on until the reader takes it.
  cutAfter = ending ? writer->passWritten() : writer->lastPass();
  cutWhy = why;
  writer.reset();
  fd = -1;  // the writer's now, until its write in hand ends
}

void OutputFile::giveUp() {
  if (writer) {
    writer->abandon();
    writer.reset();
    fd = -1;
  }
  close();
}

bool OutputFile::close() {
  if (writer) {
    const WriterThread::Wait wait = writer->drain(
        kPatience, waitUntil ? waitUntil : [] { return true; });
    if (wait == WriterThread::Wait::kStalled) {
      cutHere(waitUntil ? "nothing read from it before the stop"
                        : "nothing read from it in " + std::to_string(kPatience.count()) +
                              " ms at the end",
              true);
      return false;
    }
    const int failure = writer->failure();
    lostFrom = writer->passWritten() + 1;
    writer.reset();
    if (failure != 0) {
      ::close(fd);
      fd = -1;
      errno = failure;
      return false;
    }
  }
  if (fd == -1) {
    return true;
  }
  const int closed = ::close(fd);
  fd = -1;
  return closed == 0 || errno == EINTR;
}

void OutputFile::discard() {
  if (fd == -1) {
    return;
  }
  struct stat now {};
  const bool same = created && regular && lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
                    FileId::atLink(path) == id;
  close();
  if (same) {
    unlink(path.c_str());
  }
}
