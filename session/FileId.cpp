/*
 * Tells files apart by the device and inode that the stat calls give, and looks for writers
 * through /proc. The search goes from each process folder to its descriptors, keeps those that
 * lead to this same file, and then reads the descriptor's flags to see whether it can write.
 */
#include "session/FileId.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Filters out entries such as "self" and "meminfo" in /proc and "." and ".." in a descriptor
// folder; an empty name is no number either.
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

// unique_ptr calls this only for a non-null pointer, so a failed opendir() never reaches
// closedir().
struct CloseFolder {
  void operator()(DIR* folder) const { closedir(folder); }
};
using Folder = std::unique_ptr<DIR, CloseFolder>;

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
    found = std::sscanf(line, "flags: %lo", &flags) == 1;
  }
  std::fclose(file);
  // The access mode is a small value, not one bit per right, and O_RDONLY is 0, so it is masked
  // out and compared. Flags of 0100002 leave 2, O_RDWR, which counts as writing.
  return found && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

bool FileId::openForWriting() const {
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
      if (stat((base + "/fd/" + fd->d_name).c_str(), &info) != 0 || info.st_dev != device ||
          info.st_ino != inode) {
        continue;
      }
      if (writable(base + "/fdinfo/" + fd->d_name)) {
        return true;
      }
    }
  }
  return false;
}

std::optional<FileId> FileId::of(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return std::nullopt;
  }
  return FileId{info.st_dev, info.st_ino};
}

std::optional<FileId> FileId::at(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileId{info.st_dev, info.st_ino};
}

// lstat() gives a symlink's own inode, so for a link this differs from at(). OutputFile::discard()
// relies on that to leave alone a link that has taken its file's place.
std::optional<FileId> FileId::atLink(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileId{info.st_dev, info.st_ino};
}
