#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/FileId.h"
#include "session/WriterThread.h"

// A file the game writes for the player (--record, --trace), written so that a failure
// never harms what was there and never leaves half a line.
//
// open() creates the file or opens it as it is, without emptying it, so that it can first
// be compared with the session's other files; probe() checks that it takes bytes at all,
// still without harm to what it holds, and empty() then empties it (a regular file).
// write() hands over whole lines only: when a write fails part way (a full disk, a file
// size limit), the file is cut back to the lines written before it.
//
// Anything but a regular file (a pipe, a terminal, standard output) may stop taking lines
// for as long as its reader pleases, so it is written on a thread of its own
// (session/WriterThread) and the program never waits in a write. When its reader takes
// nothing, the program either waits for it until `giveUp` says to stop (the replay tool,
// whose reader sets its pace), or, without `giveUp` (the game, which plays on), cuts the
// file once the writer's bound is full, and at the close waits at most kPatience for it.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The path that names standard output, as "-" names standard input for --replay.
  static constexpr const char* kStandardOutput = "-";
  // How long a reader that takes nothing is waited for before the file is cut.
  static constexpr std::chrono::milliseconds kPatience{500};

  // False, with errno, when PATH (kStandardOutput: standard output) cannot be opened for
  // writing.
  bool open(const std::string& path);
  // False, with errno, when the file cannot take a first byte (/dev/full, a full disk).
  // A file that holds something already is not tried: emptying it makes room.
  bool probe();
  // Empties a regular file; false, with errno, when it cannot be.
  bool empty();
  // Writes TEXT, whole lines, the last of them of pass PASS; false, with errno, when not
  // all of it got there, and then the file ends where it ended before; or false, with
  // `cut`, when its reader took nothing for too long.
  bool write(const std::string& text, std::uint64_t pass = 0);
  // False, with errno (or `cut`), when the close reported a lost write.
  bool close();
  // Closes without waiting for a reader: what has not reached it yet is dropped.
  void giveUp();
  // Closes, and removes the file if this run made it and the path still names that very
  // regular file: a file that was there before, or a device, is never removed.
  void discard();

  bool isOpen() const { return fd != -1; }

  int fd = -1;
  std::string path;
  FileId id;
  bool created = false;       // by this run
  bool regular = false;       // a regular file, which can be emptied and cut back
  bool pipe = false;          // a pipe or FIFO, whose writes of PIPE_BUF are all or nothing
  std::uint64_t written = 0;  // bytes known to be in the file, all whole lines

  // Written on a thread of its own, a write that failed is known only later: the first
  // pass whose lines were lost (0 when none was).
  std::uint64_t lostFrom = 0;

  // When set, a reader that takes nothing is waited for until this says to stop.
  std::function<bool()> waitUntil;
  // Cut: the reader took nothing for too long. `cutAfter` is the last pass it can read
  // (that of the write in hand too, if the program plays on), `cutWhy` says why.
  bool cut = false;
  std::uint64_t cutAfter = 0;
  std::string cutWhy;

 private:
  bool queue(const std::string& text, std::uint64_t pass);
  // ENDING: the program ends now, and the write in hand with it.
  void cutHere(const std::string& why, bool ending);
  std::unique_ptr<WriterThread> writer;
};
