#include "base/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "base/DataFolder.h"

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a named pipe";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "a special file";
}

std::uint32_t bigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The picture's size from its first 24 bytes: the PNG signature, then the IHDR chunk, which
// must come first and is 13 bytes long, with the width and the height.
std::string headerProblem(const std::string& path) {
  // Not blocking even if the file was swapped for a pipe since it was looked at.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    return std::string("cannot be read: ") + std::strerror(errno);
  }
  unsigned char header[24];
  std::size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = read(file, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      const int error = errno;
      close(file);
      return std::string("cannot be read: ") + std::strerror(error);
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(file);

  static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (got < sizeof header || std::memcmp(header, kStart, sizeof kStart) != 0) {
    return "not a PNG picture";
  }
  const std::uint32_t width = bigEndian(header + 16);
  const std::uint32_t height = bigEndian(header + 20);
  if (width > DataFile::kMostPixelsASide || height > DataFile::kMostPixelsASide) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
           std::to_string(DataFile::kMostPixelsASide) + " a side";
  }
  return {};
}

}  // namespace

DataFile::DataFile(const std::string& name, Kind kind)
    : path(DataFolder::file(name)), why(problem(path, kind)) {
  if (!why.empty()) {
    // One write, so that the line stays whole beside SFML's threads.
    std::cerr << std::string(program_invocation_short_name) + ": not using " + this->path + ": " +
                     why + "\n";
  }
}

bool DataFile::loadInto(sf::Texture& texture) const {
  return why.empty() && texture.loadFromFile(path);
}

bool DataFile::loadInto(sf::Image& image) const {
  return why.empty() && image.loadFromFile(path);
}

bool DataFile::openIn(sf::Music& music) const {
  return why.empty() && music.openFromFile(path);
}

std::string DataFile::problem(const std::string& path, Kind kind) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    // Not there, or not to be looked at: SFML cannot open it either, and says so itself, as
    // it always has for a missing file.
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    return kindOf(info.st_mode) + ", not a regular file";
  }
  const auto bytes = static_cast<std::uintmax_t>(info.st_size);
  if (bytes > kMostBytes) {
    return std::to_string(bytes) + " bytes, more than " + std::to_string(kMostBytes >> 20) + " MiB";
  }
  return kind == kPicture ? headerProblem(path) : std::string();
}
