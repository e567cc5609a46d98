#include "session/FileId.h"

#include <io.h>
#include <windows.h>

// Windows' stat() gives every file the inode 0: the identity is the volume's serial number
// and the file's index on it.

namespace {

std::optional<FileId> ofHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  return FileId{info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// PATH opened for no access, which opens even a file that is open elsewhere; FLAGS say
// whether a link is followed.
std::optional<FileId> opened(const std::string& path, DWORD flags) {
  HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  const std::optional<FileId> id = ofHandle(handle);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  }
  return id;
}

}  // namespace

std::optional<FileId> FileId::of(int fd) {
  return ofHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

std::optional<FileId> FileId::at(const std::string& path) {
  return opened(path, 0);
}

std::optional<FileId> FileId::atLink(const std::string& path) {
  return opened(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

// Windows itself refuses to replace a file that another process holds open for writing,
// which the rewrite then reports as it fails.
bool FileId::openForWriting() const {
  return false;
}
