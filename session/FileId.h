#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A file itself rather than a path to it: two paths name the same file (through a symlink,
// a hard link, /dev/stdout) exactly when their device and inode are the same (on Windows:
// their volume's serial number and their file index).
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // The file open at FD; none when it cannot be asked.
  static std::optional<FileId> of(int fd);
  // The file at PATH, through any symlinks; none when there is none.
  static std::optional<FileId> at(const std::string& path);
  // What PATH itself names, a link at PATH not followed; none when there is none.
  static std::optional<FileId> atLink(const std::string& path);

  // Whether some process holds this file open for writing (a game still recording it), as
  // far as /proc shows this user: another user's processes are not seen.
  bool openForWriting() const;

  bool operator==(const FileId& other) const {
    return device == other.device && inode == other.inode;
  }
};
