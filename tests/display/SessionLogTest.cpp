// What the live game writes of a session: the recording is a script the replay reads back
// to the same keys pass for pass, and the trace is the replay's own records. Its files are
// never one another's, nor the script's, and a file cut short holds whole lines.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/OutputFile.h"
#include "session/Script.h"
#include "session/SessionLog.h"
#include "session/Trace.h"

namespace {

using K = sf::Keyboard;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// A fresh empty folder of the test's own.
std::string tempFolder(const std::string& name) {
  const std::string folder = ::testing::TempDir() + "ostrevanne-" + name;
  std::system(("rm -rf '" + folder + "'").c_str());
  mkdir(folder.c_str(), 0700);
  return folder + "/";
}

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "ostrevanne-" + name;
}

// The passes of a script, one entry a pass.
std::vector<KeyState> passesOf(const Script& script) {
  std::vector<KeyState> passes;
  for (const ScriptLine& line : script.lines) {
    passes.insert(passes.end(), line.count, line.keys);
  }
  return passes;
}

// Runs the game through `keys`, one entry a pass, logging the session as the live game
// does; returns the keys as read back from the recording, one entry a pass.
std::vector<KeyState> recordAndReadBack(const std::vector<KeyState>& keys, std::string& text,
                                        std::string& traceText, std::string& replayTrace) {
  const std::string recording = tempPath("recording.txt");
  const std::string trace = tempPath("trace.jsonl");
  GameHarness game;
  Trace expected;
  {
    SessionLog log;
    EXPECT_TRUE(log.open(recording, trace, std::nullopt, "2026-12-21 12:00:00 UTC")) << log.error;
    for (const KeyState& held : keys) {
      const PassRecord& record = game.pass(held);
      log.pass(record, *game.shell);
      expected.pass(record, *game.shell);
    }
    EXPECT_TRUE(log.finish()) << log.error;
  }
  text = readAll(recording);
  traceText = readAll(trace);
  replayTrace = expected.text;

  Script script;
  EXPECT_TRUE(script.load(recording)) << script.error;
  return passesOf(script);
}

TEST(SessionLog, RecordsEveryPassAsAScriptAndTracesItAsTheReplayDoes) {
  std::vector<KeyState> keys;
  keys.insert(keys.end(), 3, KeyState());
  keys.insert(keys.end(), 2, keysOf({K::Return}));
  keys.insert(keys.end(), 5, keysOf({K::Right, K::S}));
  keys.push_back(keysOf({K::Down, K::A, K::Left}));
  keys.push_back(keysOf({K::Escape}));  // the last pass, which closes the window

  std::string text, trace, replayTrace;
  EXPECT_EQ(recordAndReadBack(keys, text, trace, replayTrace), keys);
  EXPECT_EQ(text.rfind("# ostrevanne " OSTREVANNE_VERSION " session, recorded 2026-12-21", 0), 0u)
      << text;
  // Run-length lines, keys in the order scripts name them.
  EXPECT_NE(text.find("\n3\n2 Return\n5 S Right\n1 A Left Down\n1 Escape\n"), std::string::npos)
      << text;
  EXPECT_EQ(trace, replayTrace);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), static_cast<long>(keys.size()));
}

TEST(SessionLog, APathThatCannotTakeTheFirstBytesIsNamed) {
  const std::string folder = tempFolder("unwritable");
  struct Case {
    std::string record, trace, error;
  };
  const Case cases[] = {
      {folder, "", "cannot write --record file \"" + folder + "\": Is a directory"},
      {"", "/nonexistent-folder/t",
       "cannot write --trace file \"/nonexistent-folder/t\": No such "
       "file or directory"},
      {"/dev/full", "", "cannot write --record file \"/dev/full\": No space left on device"},
      {"", "/dev/full", "cannot write --trace file \"/dev/full\": No space left on device"},
      // A failed trace takes the recording this run began with it, and leaves one that was
      // there as it was.
      {folder + "r.txt", "/dev/full",
       "cannot write --trace file \"/dev/full\": No space left on device"},
      {folder + "old.txt", "/dev/full",
       "cannot write --trace file \"/dev/full\": No space left on device"},
  };
  writeAll(folder + "old.txt", "what was there\n");
  for (const Case& c : cases) {
    SessionLog log;
    EXPECT_FALSE(log.open(c.record, c.trace, std::nullopt, "now"));
    EXPECT_EQ(log.error, c.error);
    EXPECT_FALSE(exists(folder + "r.txt"));
    EXPECT_EQ(readAll(folder + "old.txt"), "what was there\n");
  }
}

// Two of the script, the recording and the trace being one file, whatever the names: the
// session is refused and every file that was there is as it was.
TEST(SessionLog, NoFileServesTwoPurposes) {
  const std::string dir = tempFolder("aliases");
  const std::string scriptText = "5 Right\n3 S\n";
  const std::string old = "what was there\n";
  struct Case {
    const char* what;
    std::string record, trace;
    bool againstScript;
    const char* names;  // in the error
  };
  const Case cases[] = {
      {"record = trace, new", dir + "both", dir + "both", false, "--record"},
      {"record = trace, there before", dir + "old", dir + "old", false, "are the same file"},
      {"trace through a symlink to the recording", dir + "old", dir + "old-symlink", false,
       "are the same file"},
      {"trace a hard link of the recording", dir + "old", dir + "old-hardlink", false,
       "are the same file"},
      {"record = script", dir + "script", "", true, "--record"},
      {"record = script, with a trace", dir + "script", dir + "new-trace", true, "--record"},
      {"trace = script through a symlink", "", dir + "script-symlink", true, "--trace"},
      {"record a hard link of the script", dir + "script-hardlink", dir + "new-trace", true,
       "--record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(dir + "script", scriptText);
    writeAll(dir + "old", old);
    for (auto [target, name] : {std::pair{"old", "old-symlink"}, {"script", "script-symlink"}}) {
      unlink((dir + name).c_str());
      ASSERT_EQ(symlink((dir + target).c_str(), (dir + name).c_str()), 0);
    }
    for (auto [target, name] : {std::pair{"old", "old-hardlink"}, {"script", "script-hardlink"}}) {
      unlink((dir + name).c_str());
      ASSERT_EQ(link((dir + target).c_str(), (dir + name).c_str()), 0);
    }
    Script script;
    ASSERT_TRUE(script.load(dir + "script-symlink")) << script.error;

    SessionLog log;
    EXPECT_FALSE(log.open(c.record, c.trace, c.againstScript ? script.file : std::nullopt, "now"));
    EXPECT_NE(log.error.find(c.names), std::string::npos) << log.error;
    EXPECT_EQ(log.error.find('\n'), std::string::npos) << log.error;
    EXPECT_EQ(readAll(dir + "script"), scriptText);
    EXPECT_EQ(readAll(dir + "old"), old);
    EXPECT_FALSE(exists(dir + "both"));
    EXPECT_FALSE(exists(dir + "new-trace"));
  }
}

// Standard output in place of fd 1 for the life of the object: a file of the test's own.
struct StandardOutputTo {
  explicit StandardOutputTo(const std::string& path) {
    std::fflush(stdout);
    saved = dup(1);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  }
  ~StandardOutputTo() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  int saved;
};

// "-" is standard output, as --replay - is standard input: a file of that name in the
// working folder is never written, and both outputs on it are one file.
TEST(SessionLog, AHyphenIsStandardOutput) {
  const std::string dir = tempFolder("hyphen");
  writeAll(dir + "-", "important notes\n");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (const auto& [record, trace] : {std::pair{"-", ""}, {"", "-"}}) {
    SCOPED_TRACE(record[0] ? "--record -" : "--trace -");
    {
      const StandardOutputTo out(dir + "stdout");
      GameHarness game;
      SessionLog log;
      EXPECT_TRUE(log.open(record, trace, std::nullopt, "now")) << log.error;
      log.pass(game.pass(KeyState()), *game.shell);
      EXPECT_TRUE(log.finish()) << log.error;
    }
    EXPECT_EQ(readAll(dir + "-"), "important notes\n");
    EXPECT_NE(readAll(dir + "stdout").find(record[0] ? "\n1\n" : "{\"tick\":1,"), std::string::npos)
        << readAll(dir + "stdout");
  }
  {
    const StandardOutputTo out(dir + "stdout");
    SessionLog log;
    EXPECT_FALSE(log.open("-", "-", std::nullopt, "now"));
    EXPECT_NE(log.error.find("are the same file"), std::string::npos) << log.error;
  }
  EXPECT_EQ(chdir(here), 0);
  EXPECT_EQ(readAll(dir + "-"), "important notes\n");
}

// The clean-up after a refused start removes only what this run made: never a file that
// was there, never a device (as root, removing a device's path would remove the device).
TEST(SessionLog, ARefusedStartRemovesOnlyWhatItMade) {
  const std::string dir = tempFolder("clean-up");
  writeAll(dir + "old", "what was there\n");
  const bool device = mknod((dir + "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const std::string& record : {dir + "old", dir + "null", dir + "new"}) {
    if (record == dir + "null" && !device) {
      continue;  // mknod needs root
    }
    SessionLog log;
    EXPECT_FALSE(log.open(record, dir + "missing/t", std::nullopt, "now"));
    EXPECT_EQ(readAll(dir + "old"), "what was there\n");
    EXPECT_FALSE(exists(dir + "new"));
  }
  if (device) {
    struct stat info {};
    EXPECT_EQ(lstat((dir + "null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
}

// A file this run made is removed on discard only while the path still names it: one put
// in its place meanwhile (another program's, renamed over it) is left as it is.
TEST(SessionLog, ADiscardRemovesTheFileItMadeButNotOneInItsPlace) {
  const std::string dir = tempFolder("discard");
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "still there");
    unlink((dir + "out").c_str());
    OutputFile file;
    ASSERT_TRUE(file.open(dir + "out"));
    ASSERT_TRUE(file.write("mine\n"));
    if (replaced) {
      writeAll(dir + "theirs", "theirs\n");
      ASSERT_EQ(rename((dir + "theirs").c_str(), (dir + "out").c_str()), 0);
    }
    file.discard();
    EXPECT_EQ(exists(dir + "out"), replaced);
    if (replaced) {
      EXPECT_EQ(readAll(dir + "out"), "theirs\n");
    }
  }
}

// The file size limit makes a real short write: the kernel writes up to the limit and
// refuses the rest.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
  }
  rlimit before{};
  void (*previousHandler)(int);
};

// A recording whose last flush is cut at any of the bytes of its last lines (the last run,
// and the check of the last pass) still reads back, as the passes before those lines; the
// failure is said once, in one line. The session ends before its first 60th pass, whose
// check would split the last run.
TEST(SessionLog, ARecordingCutAtAnyByteOfItsLastLineReadsBackWithoutIt) {
  const std::string path = tempPath("cut.txt");
  const std::vector<std::pair<int, KeyState>> before = {
      {20, KeyState()}, {2, keysOf({K::Return})}, {7, keysOf({K::Right, K::S})}};
  const std::pair<int, KeyState> last = {12, keysOf({K::Left, K::Down, K::A})};
  GameHarness game;

  // record(LIMIT): the session, its last line in a flush of its own; the file's size
  // before that flush, and what was said.
  auto record = [&](rlim_t limit, std::string& said) {
    SessionLog log;
    std::ostringstream say;
    log.say = &say;
    EXPECT_TRUE(log.open(path, "", std::nullopt, "now")) << log.error;
    PassRecord pass;
    for (const auto& [count, keys] : before) {
      for (int i = 0; i < count; ++i) {
        ++pass.tick;
        pass.keys = keys;
        log.pass(pass, *game.shell);
      }
    }
    log.flush();
    const auto good = log.recording.written;
    {
      FileSizeLimit cut(limit);
      for (int i = 0; i < last.first; ++i) {
        ++pass.tick;
        pass.keys = last.second;
        log.pass(pass, *game.shell);
      }
      EXPECT_EQ(log.finish(), limit == RLIM_INFINITY);
    }
    said = say.str();
    return good;
  };

  std::string said;
  const auto good = record(RLIM_INFINITY, said);
  const auto whole = readAll(path).size();
  const std::string tail = readAll(path).substr(good);
  ASSERT_EQ(tail.rfind("12 A Left Down\n#@ check {\"tick\":41,", 0), 0u) << tail;
  std::vector<KeyState> expected;
  for (const auto& [count, keys] : before) {
    expected.insert(expected.end(), count, keys);
  }
  for (auto limit = good; limit < whole; ++limit) {
    SCOPED_TRACE("cut after byte " + std::to_string(limit));
    record(limit, said);
    EXPECT_EQ(readAll(path).size(), good);
    Script script;
    ASSERT_TRUE(script.load(path)) << script.error;
    EXPECT_EQ(passesOf(script), expected);
    EXPECT_EQ(said, "ostrevanne: recording stopped at pass 41: cannot write --record file \"" +
                        path + "\": File too large\n");
  }
}

// A trace whose reader has gone is said once, naming the first pass it lost, and the
// recording and the game carry on. A pipe is written on a thread of its own, so the game
// learns of the failure at a later write, or at the end.
TEST(SessionLog, AFailureDuringPlayIsSaidAtOnceAndStopsOnlyThatFile) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const std::string recording = tempPath("with-lost-trace.txt");
  GameHarness game;
  std::ostringstream say;
  {
    SessionLog log;
    log.say = &say;
    ASSERT_TRUE(log.open(recording, "/dev/fd/" + std::to_string(ends[1]), std::nullopt, "now"))
        << log.error;
    close(ends[1]);
    for (int i = 0; i < 3; ++i) {
      log.pass(game.pass(KeyState()), *game.shell);
    }
    log.flush();
    for (int i = 0; i < 4; ++i) {
      log.pass(game.pass(keysOf({K::Return})), *game.shell);
    }
    EXPECT_FALSE(log.finish());
    EXPECT_EQ(say.str(),
              "ostrevanne: trace stopped at pass 1: cannot write --trace file \"/dev/fd/" +
                  std::to_string(ends[1]) + "\": Broken pipe\n");
    EXPECT_NE(log.error.find("Broken pipe"), std::string::npos) << log.error;
  }
  std::signal(SIGPIPE, previous);
  const std::string said = say.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  Script script;
  ASSERT_TRUE(script.load(recording)) << script.error;
  std::vector<KeyState> expected(3, KeyState());
  expected.insert(expected.end(), 4, keysOf({K::Return}));
  EXPECT_EQ(passesOf(script), expected);
}

}  // namespace
