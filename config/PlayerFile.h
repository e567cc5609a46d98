#pragma once

#include <cstddef>
#include <string>

// One small text file of the player's (settings.ini, state.ini, user-dirs.dirs), read so
// that nothing put in its place can hold the game up or fill its memory: it is opened
// without blocking (a named pipe never waits for a writer), used only when it is a regular
// file, and read up to a cap (a link to /dev/zero is no regular file; a file that grows
// while read stops at the cap).
struct PlayerFile {
  // Such a file is a few hundred bytes; a larger one is not what the player wrote.
  static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024;

  // Reads the file at `path` into `text`. A missing file is no file: true, with `missing`
  // set. False, with `error` (a few words for a message), for a file that is there but
  // cannot be used: a folder, a pipe or a device, unreadable, larger than `maxBytes`.
  bool read(const std::string& path, std::size_t maxBytes = kMaxBytes);

  std::string text;
  bool missing = false;
  std::string error;
};
