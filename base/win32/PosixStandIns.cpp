/*
 * Serves the shared files' POSIX calls with Windows' own, keeping POSIX's way of reporting: a
 * failed call returns -1 with the cause in errno, or null from realpath. The program's path and
 * realpath's result get forward slashes, so callers can split them at / alone. No call depends on
 * an earlier one; what is kept between calls is the cached program name and mkostemp's counter.
 */
#include "base/win32/PosixStandIns.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void forwardSlashes(char* path) {
  for (char* c = path; *c; ++c) {
    if (*c == '\\') {
      *c = '/';
    }
  }
}

std::string modulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD got = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) {
      return {};
    }
    // A result equal to the buffer's size means the path was cut, so the buffer doubles, from 260
    // to 520 and on, until one fits.
    if (got < path.size()) {
      path.resize(got);
      forwardSlashes(path.data());
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

char* realpath(const char* path, char* resolved) {
  // Without RESOLVED, the path is in a buffer of malloc's, as POSIX has it.
  char* full = _fullpath(resolved, path, PATH_MAX);
  if (!full) {
    return nullptr;
  }
  forwardSlashes(full);
  return full;
}

int fcntl(int fd, int command, int) {
  if (command != F_DUPFD_CLOEXEC) {
    errno = EINVAL;
    return -1;
  }
  return _dup(fd);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  if (std::strcmp(path, "/proc/self/exe") != 0) {
    errno = EINVAL;
    return -1;
  }
  const std::string self = modulePath();
  if (self.empty()) {
    errno = ENOENT;
    return -1;
  }
  // As in POSIX, a longer path is cut to SIZE and no terminating null is written: the caller must
  // go by the returned length.
  const size_t n = self.size() < size ? self.size() : size;
  std::memcpy(buffer, self.data(), n);
  return static_cast<ssize_t>(n);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  const off_t was = lseek(fd, 0, SEEK_CUR);
  if (was == -1 || lseek(fd, offset, SEEK_SET) == -1) {
    return -1;
  }
  const int n = write(fd, data, static_cast<unsigned>(size));
  // The seek back may set errno itself, so the write's cause is kept across it.
  const int cause = errno;
  lseek(fd, was, SEEK_SET);
  errno = cause;
  return n;
}

const char* programShortName() {
  static const std::string name = [] {
    std::string path = modulePath();
    path = path.substr(path.rfind('/') + 1);
    if (path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".exe") == 0) {
      path.resize(path.size() - 4);
    }
    return path;
  }();
  return name.c_str();
}

int mkdir(const char* path, int) {
  if (_mkdir(path) == 0) {
    return 0;
  }
  const int cause = errno;
  struct stat info {};
  errno = stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? EEXIST : cause;
  return -1;
}

int mkostemp(char* name, int flags) {
  static std::atomic<unsigned> counter{0};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t length = std::strlen(name);
  if (length < 6 || std::strcmp(name + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return -1;
  }
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The counter sets apart calls made by one process within the same clock tick.
    unsigned bits = GetCurrentProcessId() * 2654435761u + GetTickCount() + counter++ * 40503u;
    for (std::size_t i = length - 6; i < length; ++i) {
      name[i] = kLetters[bits % 36];
      bits = bits / 36 + 7919u * static_cast<unsigned>(i);
    }
    const int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | flags, _S_IREAD | _S_IWRITE);
    // Only a name already taken is worth another try; _O_EXCL makes the check and the creation one
    // step, and any other error goes to the caller.
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

int replacingRename(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return -1;
}
