#include "base/win32/PosixStandIns.h"

#include <windows.h>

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
  if (!_fullpath(resolved, path, PATH_MAX)) {
    return nullptr;
  }
  forwardSlashes(resolved);
  return resolved;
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
