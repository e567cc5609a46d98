// What the game says on standard error is kept in ostrevanne.log as well, the run before's
// beside it, bounded in size; a log that cannot be opened leaves standard error as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/LogFile.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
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
    const char* before;             // shell commands in the state folder S, before the runs
    std::vector<std::string> runs;  // what each run says, in turn
    bool opens;
    std::string log;       // what ostrevanne.log holds after the last run
    std::string previous;  // and ostrevanne.log.1 ("-": none)
  };
  const std::string big = lineOf('a', 500) + lineOf('b', 500) + lineOf('c', 500);
  const Case cases[] = {
      {"a first run makes the folder",
       "",
       {"ostrevanne: one\nostrevanne: two\n"},
       true,
       "ostrevanne: one\nostrevanne: two\n",
       "-"},
      {"a second run keeps the first's", "", {"first\n", "second\n"}, true, "second\n", "first\n"},
      {"a third drops the first's",
       "",
       {"first\n", "second\n", "third\n"},
       true,
       "third\n",
       "second\n"},
      {"a line is kept once it ends", "", {"par"}, true, "", "-"},
      {"the cap keeps whole lines and says so",
       "",
       {big},
       true,
       lineOf('a', 500) + lineOf('b', 500) + cut,
       "-"},
      {"a line longer than the cap", "", {lineOf('x', 3000) + "after\n"}, true, cut, "-"},
      {"an unwritable state folder", "touch S/file", {"said\n"}, false, "", "-"},
      {"a folder in the log's place is left",
       "mkdir -p S/ostrevanne/ostrevanne.log",
       {"said\n"},
       false,
       "",
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = ::testing::TempDir() + "ostrevanne-log";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    std::string before = c.before;
    for (std::size_t at; (at = before.find("S/")) != std::string::npos;) {
      before.replace(at, 2, "'" + folder + "'/");
    }
    ASSERT_EQ(std::system(("true " + std::string(*c.before ? "&& " : "") + before).c_str()), 0);
    const bool unwritable = std::string(c.before).find("touch") != std::string::npos;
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
