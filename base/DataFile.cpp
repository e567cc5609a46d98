#include "base/DataFile.h"

#include <cstring>
#include <iostream>

#include "base/DataFolder.h"
#include "base/Files.h"

namespace {

std::string kindOf(Files::Kind kind) {
  switch (kind) {
    case Files::Kind::kFolder:
      return "a folder";
    case Files::Kind::kPipe:
      return "a named pipe";
    case Files::Kind::kDevice:
      return "a device";
    case Files::Kind::kSocket:
      return "a socket";
    default:
      return "a special file";
  }
}

std::uint32_t bigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The picture's size from its first 24 bytes: the PNG signature, then the IHDR chunk, which
// must come first and is 13 bytes long, with the width and the height.
std::string headerProblem(const std::string& path) {
  // Not blocking even if the file was swapped for a pipe since it was looked at.
  std::string start;
  Files::Error error;
  const Files::Read read = Files::read(path, 24, start, error, Files::Cap::kStart);
  if (read == Files::Read::kFailed || read == Files::Read::kMissing) {
    return "cannot be read: " + error.text;
  }
  if (read != Files::Read::kRead) {
    return "not a PNG picture";
  }
  unsigned char header[24] = {};
  const std::size_t got = start.size();
  std::memcpy(header, start.data(), got);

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
    std::cerr << Files::programName() + ": not using " + this->path + ": " + why + "\n";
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
  Files::Error error;
  const std::optional<Files::Info> info = Files::look(path, error);
  if (!info) {
    // Not there, or not to be looked at: SFML cannot open it either, and says so itself, as
    // it always has for a missing file.
    return {};
  }
  if (info->kind != Files::Kind::kRegular) {
    return kindOf(info->kind) + ", not a regular file";
  }
  const auto bytes = static_cast<std::uintmax_t>(info->bytes);
  if (bytes > kMostBytes) {
    return std::to_string(bytes) + " bytes, more than " + std::to_string(kMostBytes >> 20) + " MiB";
  }
  return kind == kPicture ? headerProblem(path) : std::string();
}
