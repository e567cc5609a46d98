// What the game says on standard error is kept in ostrevanne.log as well, the run before's
// beside it, bounded in size; a log that cannot be opened leaves standard error as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/LogFile.h"

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8, as the game's are (this file builds for Windows too).
std::string readAll(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool exists(const std::string& path) {
  return fs::symlink_status(fs::u8path(path)).type() != fs::file_type::not_found;
}

// A line of SIZE bytes with its newline.
std::string lineOf(char letter, std::size_t size) {
  return std::string(size - 1, letter) + "\n";
}

TEST(LogFile, KeepsThisRunAndThePreviousBoundedAndNeverStopsStandardError) {
  const std::string cut =
      "ostrevanne: the log stops here, at 1 KiB; the rest went to standard error only\n";
  struct Case {
    const char* name;
    void (*before)(const fs::path& state);  // what the state folder holds before the runs
    std::vector<std::string> runs;          // what each run says, in turn
    bool opens;
    std::string log;       // what ostrevanne.log holds after the last run
    std::string previous;  // and ostrevanne.log.1 ("-": none)
  };
  const std::string big = lineOf('a', 500) + lineOf('b', 500) + lineOf('c', 500);
  const Case cases[] = {
      {"a first run makes the folder",
       nullptr,
       {"ostrevanne: one\nostrevanne: two\n"},
       true,
       "ostrevanne: one\nostrevanne: two\n",
       "-"},
      {"a second run keeps the first's",
       nullptr,
       {"first\n", "second\n"},
       true,
       "second\n",
       "first\n"},
      {"a third drops the first's",
       nullptr,
       {"first\n", "second\n", "third\n"},
       true,
       "third\n",
       "second\n"},
      {"a line is kept once it ends", nullptr, {"par"}, true, "", "-"},
      {"the cap keeps whole lines and says so",
       nullptr,
       {big},
       true,
       lineOf('a', 500) + lineOf('b', 500) + cut,
       "-"},
      {"a line longer than the cap", nullptr, {lineOf('x', 3000) + "after\n"}, true, cut, "-"},
      {"an unwritable state folder",
       [](const fs::path& state) { std::ofstream(state / "file").put('x'); },
       {"said\n"},
       false,
       "",
       "-"},
      {"a folder in the log's place is left",
       [](const fs::path& state) { fs::create_directories(state / "ostrevanne/ostrevanne.log"); },
       {"said\n"},
       false,
       "",
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A name beyond ASCII, as a player's may be.
    const fs::path state = fs::temp_directory_path() / fs::u8path("ostrevanne-log-\xc5\x81ukasz");
    fs::remove_all(state);
    fs::create_directories(state);
    if (c.before) {
      c.before(state);
    }
    const std::string folder = state.u8string();
    const bool unwritable = fs::exists(state / "file");
    const std::string path =
        folder + (unwritable ? "/file/ostrevanne/ostrevanne.log" : "/ostrevanne/ostrevanne.log");
    for (const std::string& said : c.runs) {
      std::ostringstream terminal;
      {
        LogFile log;
        ASSERT_EQ(log.open(path, 1024), c.opens) << log.error;
        EXPECT_EQ(log.error.empty(), c.opens) << log.error;
        if (!c.opens) {
          EXPECT_NE(log.error.find(unwritable ? folder + "/file" : path), std::string::npos)
              << log.error;
        }
        // Said in pieces, as a stream says it.
        std::ostream& err = terminal;
        if (c.opens) {
          log.follow(err);
        }
        for (std::size_t at = 0; at < said.size(); at += 7) {
          err << said.substr(at, 7);
        }
        err.flush();
      }
      // Standard error has every byte, whatever the log made of it, and its own buffer back.
      EXPECT_EQ(terminal.str(), said);
      terminal << "afterwards";
      EXPECT_EQ(terminal.str(), said + "afterwards");
    }
    if (c.opens) {
      EXPECT_EQ(readAll(path), c.log);
    }
    const std::string previous = LogFile::previous(path);
    if (c.previous == "-") {
      EXPECT_FALSE(exists(previous)) << previous;
    } else {
      EXPECT_EQ(readAll(previous), c.previous);
    }
  }
}

}  // namespace
