#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <string>

// A picture or music file looked at before SFML is given it. SFML waits for ever in open()
// on a named pipe, spins for ever decoding a folder, decodes music ever slower the longer it
// is, and makes a texture of any size a picture claims. So it gets only regular files of at
// most 64 MiB, and pictures only with a PNG header of at most 4096 pixels a side. Any other
// file counts as missing: SFML is not called, so the texture or the music stays as SFML
// leaves it for a missing file, and one line on standard error names the file and why. A
// file that is not there at all goes to SFML as before, which says so itself.
class DataFile {
 public:
  enum Kind { kPicture, kMusic };

  static constexpr std::uintmax_t kMostBytes = std::uintmax_t{64} * 1024 * 1024;
  static constexpr std::uint32_t kMostPixelsASide = 4096;

  // The file NAME of the data folder (DataFolder::file): looks at it (the picture's header
  // only, and never by opening anything but a regular file) and writes the line when SFML
  // may not have it.
  DataFile(const std::string& name, Kind kind);

  // SFML's load or open of the file, or false without calling SFML.
  bool loadInto(sf::Texture& texture) const;
  bool openIn(sf::Music& music) const;

  // Why SFML may not have PATH as KIND; empty when it may. Writes nothing.
  static std::string problem(const std::string& path, Kind kind);

  const std::string path;  // in the data folder
  const std::string why;   // problem(path, kind)
};
