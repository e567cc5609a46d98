#pragma once

// The few POSIX names the game's portable files use and mingw lacks, made of Windows' own
// calls. The Windows build puts this file before every other (base/CMakeLists.txt), so that
// no shared file needs a line for Windows.

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

// Files are opened as bytes, never as text with \r\n, and are not inherited.
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
// Windows' open() does not wait on a FIFO, so there is nothing to stop waiting for.
#define O_NONBLOCK 0
// Nor has it a controlling terminal to take.
#define O_NOCTTY 0

// Only F_DUPFD_CLOEXEC: a second descriptor of FD (standard output, for "-").
#define F_DUPFD_CLOEXEC 1030
int fcntl(int fd, int command, int lowest);

// Windows keeps only a read-only mark, which a file made here has not: there is nothing to
// set. Nor has it owners as stat() sees them (always 0), so the files' are this user's.
inline int fchmod(int, int) {
  return 0;
}
inline int geteuid() {
  return 0;
}
inline int getegid() {
  return 0;
}
inline int fchown(int, int, int) {
  return 0;
}

// The environment through Windows' C library; an empty value there is no variable.
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) {
    return 0;
  }
  return _putenv_s(name, value) == 0 ? 0 : -1;
}
inline int unsetenv(const char* name) {
  return _putenv_s(name, "") == 0 ? 0 : -1;
}

// Windows has no sockets among its files.
#define S_ISSOCK(mode) false

// Windows' links are not followed by stat() either, as far as the game cares.
inline int lstat(const char* path, struct stat* info) {
  return stat(path, info);
}

// The absolute path of PATH, with / between its names; RESOLVED holds PATH_MAX bytes.
char* realpath(const char* path, char* resolved);

// Only "/proc/self/exe": the program's own path, with / between its names.
ssize_t readlink(const char* path, char* buffer, size_t size);

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset);

// The program's name without its folder or ".exe", as GNU's C library has it.
const char* programShortName();
#define program_invocation_short_name programShortName()

// A folder's permissions are Windows' own; an existing folder is EEXIST, a drive too.
int mkdir(const char* path, int mode);

// A new file of a unique name made from TEMPLATE's last six X, open for reading and writing.
int mkostemp(char* name, int flags);

inline int fsync(int fd) {
  return _commit(fd);
}

inline std::tm* localtime_r(const std::time_t* when, std::tm* out) {
  return localtime_s(out, when) == 0 ? out : nullptr;
}

inline std::tm* gmtime_r(const std::time_t* when, std::tm* out) {
  return gmtime_s(out, when) == 0 ? out : nullptr;
}

// rename() that replaces the file at TO, as POSIX's does and Windows' does not. (Standard
// headers that name a rename of their own, <filesystem>'s, come before the name is taken.)
int replacingRename(const char* from, const char* to);
namespace std {
using ::replacingRename;
}
#define rename replacingRename
