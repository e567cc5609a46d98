#include "session/OutputFile.h"

#include <cerrno>

#include "base/Files.h"

OutputFile::~OutputFile() {
  close();
}

bool OutputFile::open(const std::string& name) {
  path = name;
  created = false;
  if (path == kStandardOutput) {
    // The shell made it and set where it writes from (>> appends): never emptied nor cut
    // back here, as a device is not.
    fd = Files::Output::standardOutput();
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
    Files::Error failure;
    const std::optional<Files::Info> info = Files::lookAt(fd, failure);
    pipe = info && info->kind == Files::Kind::kPipe;
    return true;
  }
  // Made here, or there already: only a file made here may be removed again.
  // Not emptied: it may yet turn out to be the script being played.
  Files::Error failure;
  fd = Files::Output::open(path, created, failure);
  if (fd == -1) {
    return false;
  }
  const std::optional<FileId> file = FileId::of(fd);
  const std::optional<Files::Info> info = Files::lookAt(fd, failure);
  if (!file || !info) {
    const int cause = errno;
    discard();
    errno = cause;
    return false;
  }
  id = *file;
  regular = info->kind == Files::Kind::kRegular;
  pipe = info->kind == Files::Kind::kPipe;
  return true;
}

bool OutputFile::probe() {
  if (!regular) {
    // A write of nothing reaches the device (/dev/full refuses it) and shows nothing to a
    // pipe's reader.
    return Files::Output::write(fd, "", 0) == 0;
  }
  Files::Error failure;
  const std::optional<Files::Info> info = Files::lookAt(fd, failure);
  if (!info) {
    return false;
  }
  if (info->bytes > 0) {
    return true;
  }
  // One byte, taken back at once: a disk without room for it fails here.
  errno = 0;
  if (!Files::Output::writeAt(fd, "\n", 1, 0)) {
    const int cause = errno == 0 ? ENOSPC : errno;
    Files::Output::resize(fd, 0);
    errno = cause;
    return false;
  }
  return Files::Output::resize(fd, 0);
}

bool OutputFile::empty() {
  written = 0;
  return !regular || (Files::Output::resize(fd, 0) && Files::Output::seek(fd, 0));
}

bool OutputFile::write(const std::string& text, std::uint64_t pass) {
  if (!regular) {
    return queue(text, pass);
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const long long n = Files::Output::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == -1 && errno == EINTR) {
      continue;
    } else {
      const int cause = n == 0 ? ENOSPC : errno;
      if (regular && done > 0) {
        // Back to the last whole line, so that what is on disk still reads back.
        if (Files::Output::resize(fd, written)) {
          Files::Output::seek(fd, written);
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
      Files::Output::close(fd);
      fd = -1;
      errno = failure;
      return false;
    }
  }
  if (fd == -1) {
    return true;
  }
  const bool closed = Files::Output::close(fd);
  fd = -1;
  return closed;
}

void OutputFile::discard() {
  if (fd == -1) {
    return;
  }
  Files::Error failure;
  const std::optional<Files::Info> now = Files::look(path, failure, true);
  const bool same =
      created && regular && now && now->kind == Files::Kind::kRegular && FileId::atLink(path) == id;
  close();
  if (same) {
    Files::remove(path);
  }
}
