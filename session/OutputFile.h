#pragma once

#include <cstdint>
#include <string>

#include "session/FileId.h"

// A file the game writes for the player (--record, --trace), written so that a failure
// never harms what was there and never leaves half a line.
//
// open() creates the file or opens it as it is, without emptying it, so that it can first
// be compared with the session's other files; probe() checks that it takes bytes at all,
// still without harm to what it holds, and empty() then empties it (a regular file).
// write() hands over whole lines only: when a write fails part way (a full disk, a file
// size limit), the file is cut back to the lines written before it.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The path that names standard output, as "-" names standard input for --replay.
  static constexpr const char* kStandardOutput = "-";

  // False, with errno, when PATH (kStandardOutput: standard output) cannot be opened for
  // writing.
  bool open(const std::string& path);
  // False, with errno, when the file cannot take a first byte (/dev/full, a full disk).
  // A file that holds something already is not tried: emptying it makes room.
  bool probe();
  // Empties a regular file; false, with errno, when it cannot be.
  bool empty();
  // Writes TEXT, whole lines; false, with errno, when not all of it got there, and then
  // the file ends where it ended before.
  bool write(const std::string& text);
  // False, with errno, when the close reported a lost write.
  bool close();
  // Closes, and removes the file if this run made it and the path still names that very
  // regular file: a file that was there before, or a device, is never removed.
  void discard();

  bool isOpen() const { return fd != -1; }

  int fd = -1;
  std::string path;
  FileId id;
  bool created = false;       // by this run
  bool regular = false;       // a regular file, which can be emptied and cut back
  std::uint64_t written = 0;  // bytes known to be in the file, all whole lines
};
