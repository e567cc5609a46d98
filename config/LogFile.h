#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

// What the game says on standard error, kept in a file as well, for a player who started it
// from the desktop's menu and has no terminal: ostrevanne.log in the state folder
// (PlayerFolders::logFile). The previous run's is kept beside it as ostrevanne.log.1, and an
// older one goes. A log holds whole lines up to kMaxBytes, then one line saying that the
// rest went to standard error only, so a flood of lines cannot fill a disk.
//
// follow() puts the log between a stream (std::cerr) and where it wrote: every byte still
// goes on at once, and each whole line goes to the log too. A log that cannot be opened
// costs nothing but its line: the game plays on without one.
class LogFile : public std::streambuf {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

  LogFile() = default;
  // Gives the stream followed back its own buffer, and closes the log.
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Keeps what PATH holds as PATH.1 and starts PATH afresh, making its folder if need be;
  // false, with `error` (a sentence's end), when it cannot.
  bool open(const std::string& path, std::size_t maxBytes = kMaxBytes);
  // From now on, what STREAM says goes to the log too, until the log ends.
  void follow(std::ostream& stream);

  // The log's path with ".1": the previous run's.
  static std::string previous(const std::string& path) { return path + ".1"; }

  std::string error;

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  void keep(const char* text, std::size_t size);
  void writeLine();

  std::mutex lock;  // the stream may be written from more than one thread
  std::ostream* followed = nullptr;
  std::streambuf* onward = nullptr;
  int fd = -1;
  std::size_t maxBytes = kMaxBytes;
  std::size_t written = 0;
  bool full = false;
  std::string line;
};
