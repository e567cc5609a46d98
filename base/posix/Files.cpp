/*
 * Does the file work through POSIX calls, and through Linux's /proc for what those cannot tell.
 * What stat() reports becomes an Info in infoOf(), and a failed call's errno becomes an Error in
 * failure(). read() looks at its open descriptor before and after the loop, so that a file
 * changing under it is noticed. replace() fills and syncs a temporary beside the target, asks the
 * caller's last look and only then renames. The Output functions work on bare descriptors and, but
 * for open(), leave the cause in errno, to be read before another call changes it.
 */
#include "base/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Files {

namespace {

// The cause is a parameter so that a caller can hand over errno at once, before a clean-up call
// such as unlink() overwrites it. makeFolders() also passes ENOTDIR, which no call of its own set.
Error failure(int cause) {
  Error error;
  error.missing = cause == ENOENT;
  error.exists = cause == EEXIST;
  error.text = std::strerror(cause);
  return error;
}

// kLink can come only from the lstat() in look(): stat() and fstat() tell of what a link leads to.
Kind kindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return Kind::kRegular;
  }
  if (S_ISDIR(mode)) {
    return Kind::kFolder;
  }
  if (S_ISFIFO(mode)) {
    return Kind::kPipe;
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return Kind::kDevice;
  }
  if (S_ISSOCK(mode)) {
    return Kind::kSocket;
  }
  if (S_ISLNK(mode)) {
    return Kind::kLink;
  }
  return Kind::kOther;
}

// readOnly stays false here, because answering it takes a path: look() and read() fill it in
// afterwards, lookAt() does not.
Info infoOf(const struct stat& s) {
  Info info;
  info.kind = kindOf(s.st_mode);
  info.bytes = static_cast<std::uint64_t>(s.st_size);
  // Widened to 64 bits before multiplying: 2 s and 5 ns make 2000000005.
  info.modified = std::int64_t{s.st_mtim.tv_sec} * 1000000000 + s.st_mtim.tv_nsec;
  info.links = s.st_nlink;
  info.id = Id{s.st_dev, s.st_ino};
  return info;
}

bool same(const Info& a, const Info& b) {
  return a.id == b.id && a.bytes == b.bytes && a.modified == b.modified;
}

struct CloseFolder {
  void operator()(DIR* folder) const { closedir(folder); }
};
using Folder = std::unique_ptr<DIR, CloseFolder>;

// Picks the process folders out of /proc, and the descriptors out of a process's fd folder, where
// "." and ".." stand too.
bool isNumber(const char* name) {
  if (*name == '\0') {
    return false;
  }
  for (; *name; ++name) {
    if (*name < '0' || *name > '9') {
      return false;
    }
  }
  return true;
}

// Whether the open file FDINFO (/proc/PID/fdinfo/FD) tells of was opened for writing, by
// the octal "flags:" line.
bool writable(const std::string& fdinfo) {
  std::FILE* file = std::fopen(fdinfo.c_str(), "re");
  if (!file) {
    return false;
  }
  char line[256];
  unsigned long flags = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, file)) {
    // The number is octal and its low bits are the access mode: "flags: 0100001" ends in 1,
    // O_WRONLY, so the file counts as writable. The space in the pattern also matches a tab.
    found = std::sscanf(line, "flags: %lo", &flags) == 1;
  }
  std::fclose(file);
  return found && (flags & O_ACCMODE) != O_RDONLY;
}

// write() may take only part of the body, so the loop goes on from what was taken; an interrupted
// call is simply repeated. An empty body succeeds without a write.
bool writeAll(int fd, const std::string& body) {
  for (std::size_t done = 0; done < body.size();) {
    const ssize_t put = ::write(fd, body.data() + done, body.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      // A write that takes nothing sets no errno, so one is put there for the caller's
      // failure(errno).
      errno = put == 0 ? ENOSPC : errno;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// The mode is tested besides access(), because root may write even a 0444 file: 0444 & 0222 is 0,
// so it counts as read-only for root too. A link is left out, as access() would answer for its
// target.
bool readOnly(const std::string& path, const Info& info, mode_t mode) {
  return info.kind != Kind::kLink && ((mode & 0222) == 0 || access(path.c_str(), W_OK) != 0);
}

}  // namespace

std::optional<Info> look(const std::string& path, Error& error, bool link) {
  struct stat s {};
  if ((link ? lstat(path.c_str(), &s) : stat(path.c_str(), &s)) != 0) {
    error = failure(errno);
    return std::nullopt;
  }
  Info info = infoOf(s);
  info.readOnly = readOnly(path, info, s.st_mode);
  return info;
}

std::optional<Info> lookAt(int fd, Error& error) {
  struct stat s {};
  if (fstat(fd, &s) != 0) {
    error = failure(errno);
    return std::nullopt;
  }
  return infoOf(s);
}

Read read(const std::string& path, std::uint64_t most, std::string& text, Error& error, Cap cap,
          Info* info) {
  text.clear();
  // O_NONBLOCK keeps the open from waiting for a named pipe's writer, and O_NOCTTY keeps a
  // terminal from becoming the program's own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = failure(errno);
    return error.missing ? Read::kMissing : Read::kFailed;
  }
  // Once the file is open, each return goes through here, so that the descriptor is closed and a
  // half-read text is not handed out.
  const auto done = [fd, &text](Read result) {
    ::close(fd);
    if (result != Read::kRead) {
      text.clear();
    }
    return result;
  };
  // Asked of the descriptor, not the path, so that the file checked is the file read even if the
  // path is given to another meanwhile.
  const std::optional<Info> before = lookAt(fd, error);
  if (!before) {
    return done(Read::kFailed);
  }
  if (before->kind == Kind::kFolder) {
    return done(Read::kFolder);
  }
  if (before->kind != Kind::kRegular) {
    return done(Read::kNotRegular);
  }
  if (cap == Cap::kWhole && before->bytes > most) {
    return done(Read::kTooLarge);
  }
  char buffer[1 << 16];
  while (text.size() <= most) {
    // kStart asks for no more than is left, and stops at 0: with MOST 100 it ends at exactly 100
    // bytes. kWhole asks for full buffers, so that a file grown from 8 to 12 bytes under a MOST of
    // 10 overshoots and is found too large below.
    const std::size_t want = cap == Cap::kStart
                                 ? std::min<std::uint64_t>(sizeof buffer, most - text.size())
                                 : sizeof buffer;
    if (want == 0) {
      break;
    }
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error = failure(errno);
      return done(Read::kFailed);
    }
    if (got == 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // Grown past the cap while it was read.
  if (text.size() > most) {
    return done(Read::kTooLarge);
  }
  const std::optional<Info> after = lookAt(fd, error);
  if (!after) {
    return done(Read::kFailed);
  }
  // Not asked of kStart, so the start of a file still being written can be read.
  if (cap == Cap::kWhole && !same(*before, *after)) {
    return done(Read::kChanged);
  }
  if (info) {
    *info = *before;
    struct stat s {};
    info->readOnly = fstat(fd, &s) == 0 && readOnly(path, *info, s.st_mode);
  }
  return done(Read::kRead);
}

Replace replace(const std::string& path, const std::string& body, Error& error,
                const std::function<std::string(const std::string&)>& lastLook) {
  // A link's target, the link left in place; a new file where nothing is.
  std::string target = path;
  struct stat old {};
  const bool existed = stat(path.c_str(), &old) == 0;
  // rename() over a link would replace the link itself, so the path is resolved to the file behind
  // it first.
  if (existed) {
    target = absolute(path);
    if (target.empty()) {
      error = failure(errno);
      return Replace::kFailed;
    }
  }
  // In the target's own folder, because rename() cannot cross file systems. mkostemp() writes the
  // letters it chose into this string and makes the file with mode 0600, which a new file then
  // keeps.
  std::string next = target + ".XXXXXX";
  const int out = mkostemp(next.data(), O_CLOEXEC);
  if (out == -1) {
    error = failure(errno);
    return Replace::kFailed;
  }
  bool whole = true;
  if (existed) {
    whole = fchmod(out, old.st_mode & 07777) == 0;
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      // Kept where this user may (root, or a group of the user's); the mode is kept anyway.
      whole = (fchown(out, old.st_uid, old.st_gid) == 0 || errno == EPERM) && whole;
    }
  }
  whole = whole && writeAll(out, body);
  // The new file is whole on disk before it takes the old one's name.
  whole = whole && fsync(out) == 0;
  // close() stands on the left so that it runs even after a failure; it can itself report a write
  // that failed late.
  whole = ::close(out) == 0 && whole;
  if (!whole) {
    error = failure(errno);
    ::unlink(next.c_str());
    return Replace::kFailed;
  }
  // Asked after the slow writing and syncing, so that little time is left for its answer to go
  // stale before the rename.
  if (lastLook) {
    if (std::string why = lastLook(target); !why.empty()) {
      ::unlink(next.c_str());
      error = Error{};
      error.text = why;
      return Replace::kRefused;
    }
  }
  if (std::rename(next.c_str(), target.c_str()) != 0) {
    error = failure(errno);
    ::unlink(next.c_str());
    return Replace::kFailed;
  }
  return Replace::kDone;
}

bool makeFolders(const std::string& folder, unsigned mode, Error& error) {
  for (std::size_t slash = 0; slash != std::string::npos;) {
    // Searching from one past the last slash steps over a leading one: "/a/b" makes "/a", then,
    // with no slash left, the whole "/a/b".
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      error = failure(errno);
      return false;
    }
  }
  // EEXIST was let pass above, and a plain file in the folder's place gives it as well; this tells
  // them apart.
  struct stat s {};
  if (stat(folder.c_str(), &s) != 0) {
    error = failure(errno);
    return false;
  }
  if (!S_ISDIR(s.st_mode)) {
    error = failure(ENOTDIR);
    return false;
  }
  return true;
}

bool makeNew(const std::string& path, unsigned mode, Error& error) {
  // O_EXCL makes the check and the creation one step, so no other program can slip a file in
  // between.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = failure(errno);
    return false;
  }
  ::close(fd);
  return true;
}

bool remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> names(const std::string& folder, std::size_t most) {
  std::vector<std::string> found;
  const Folder entries(opendir(folder.c_str()));
  if (!entries) {
    return found;
  }
  while (found.size() < most) {
    const dirent* entry = readdir(entries.get());
    if (!entry) {
      break;
    }
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      found.emplace_back(entry->d_name);
    }
  }
  return found;
}

// realpath() needs the path to exist, so a missing file gives an empty string, with errno left for
// replace() to report.
std::string absolute(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) {
    return {};
  }
  std::string result = resolved;
  std::free(resolved);
  return result;
}

std::string executable() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) {
      return {};
    }
    // A full buffer may hold a cut path: try again with more room.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(got));
    }
    // The room doubles from 4096 bytes; the last try is made with 2 MiB, and a path that fills
    // even that gives up.
    if (buffer.size() > (1u << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string programName() {
  return program_invocation_short_name;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::FILE* openStream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

// A variable set to nothing is still a value here, an empty one.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

bool setVariable(const char* name, const std::optional<std::string>& value) {
  return (value ? setenv(name, value->c_str(), 1) : unsetenv(name)) == 0;
}

// Walks each process's open descriptors, this program's own included. False also when /proc cannot
// be read, so it means "none seen", not "none".
bool openForWriting(const Id& id) {
  const Folder processes(opendir("/proc"));
  if (!processes) {
    return false;
  }
  while (const dirent* process = readdir(processes.get())) {
    if (!isNumber(process->d_name)) {
      continue;
    }
    const std::string base = std::string("/proc/") + process->d_name;
    const Folder fds(opendir((base + "/fd").c_str()));
    if (!fds) {
      continue;  // gone, or another user's
    }
    while (const dirent* fd = readdir(fds.get())) {
      if (!isNumber(fd->d_name)) {
        continue;
      }
      // stat() follows the link to the open file itself, even one since removed.
      struct stat info {};
      if (stat((base + "/fd/" + fd->d_name).c_str(), &info) != 0 || info.st_dev != id.device ||
          info.st_ino != id.index) {
        continue;
      }
      if (writable(base + "/fdinfo/" + fd->d_name)) {
        return true;
      }
    }
  }
  return false;
}

namespace Output {

int open(const std::string& path, bool& created, Error& error) {
  // Tried first as a new file, which is how CREATED is known. The second open has no O_TRUNC, so
  // what the file held stays.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created = fd != -1;
  if (fd == -1 && errno == EEXIST) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fd == -1) {
    error = failure(errno);
  }
  return fd;
}

int standardOutput() {
  // The copy shares standard output's position, and closing it leaves standard output open.
  return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

// May write less than SIZE, or be interrupted: going on is the caller's part.
long long write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

// pwrite() leaves the descriptor's position where it was, so write() carries on from there
// afterwards. A short write counts as failed.
bool writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  return pwrite(fd, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool resize(int fd, std::uint64_t bytes) {
  return ftruncate(fd, static_cast<off_t>(bytes)) == 0;
}

bool seek(int fd, std::uint64_t offset) {
  return lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool close(int fd) {
  // Linux has let the descriptor go even when close() is interrupted; closing again could hit a
  // file opened since.
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace Output

}  // namespace Files
