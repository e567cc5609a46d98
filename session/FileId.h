#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// A file itself rather than a path to it: two paths name the same file (through a symlink,
// a hard link, /dev/stdout) exactly when their device and inode are the same.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;

  // The file open at FD; none when it cannot be asked.
  static std::optional<FileId> of(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
      return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
  }

  // The file at PATH, through any symlinks; none when there is none.
  static std::optional<FileId> at(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
  }

  // Whether some process holds this file open for writing (a game still recording it), as
  // far as /proc shows this user: another user's processes are not seen.
  bool openForWriting() const;

  bool operator==(const FileId& other) const {
    return device == other.device && inode == other.inode;
  }
};
