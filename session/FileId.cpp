/*
 * Turns what Files reports about a descriptor or a path into a device and index pair, dropping the
 * error's detail.
 */
#include "session/FileId.h"

#include "base/Files.h"

namespace {

std::optional<FileId> idOf(const std::optional<Files::Info>& info) {
  if (!info) {
    return std::nullopt;
  }
  return FileId{info->id.device, info->id.index};
}

}  // namespace

bool FileId::openForWriting() const {
  return Files::openForWriting(Files::Id{device, inode});
}

std::optional<FileId> FileId::of(int fd) {
  Files::Error error;
  return idOf(Files::lookAt(fd, error));
}

std::optional<FileId> FileId::at(const std::string& path) {
  Files::Error error;
  return idOf(Files::look(path, error));
}

std::optional<FileId> FileId::atLink(const std::string& path) {
  Files::Error error;
  // With true the link itself is looked at, so a symlink and its target give different ids.
  return idOf(Files::look(path, error, true));
}
