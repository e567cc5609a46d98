// What the live game writes of a session: the recording is a script the replay reads back
// to the same keys pass for pass, and the trace is the replay's own records.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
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

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "ostrevanne-" + name;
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
    EXPECT_TRUE(log.openRecording(recording, "2026-12-21 12:00:00 UTC"));
    EXPECT_TRUE(log.openTrace(trace));
    std::uint64_t tick = 0;
    for (const KeyState& held : keys) {
      const Level* ran = game.shell->levels[game.shell->currentIndex];
      game.pass(held);
      log.pass(*game.shell, game.shell->keys, ran, game.window.isOpen(), game.music.calls);
      expected.pass(++tick, *game.shell, ran, game.window.isOpen(), game.music.calls);
    }
    EXPECT_TRUE(log.finish()) << log.error;
  }
  text = readAll(recording);
  traceText = readAll(trace);
  replayTrace = expected.text;

  Script script;
  EXPECT_TRUE(script.load(recording)) << script.error;
  std::vector<KeyState> back;
  for (const ScriptLine& line : script.lines) {
    back.insert(back.end(), line.count, line.keys);
  }
  return back;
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
  EXPECT_EQ(text.rfind("# ostrevanne " OSTREVANNE_VERSION " session, recorded 2026-12-21", 0),
            0u)
      << text;
  // Run-length lines, keys in the order scripts name them.
  EXPECT_NE(text.find("\n3\n2 Return\n5 S Right\n1 A Left Down\n1 Escape\n"), std::string::npos)
      << text;
  EXPECT_EQ(trace, replayTrace);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), static_cast<long>(keys.size()));
}

TEST(SessionLog, APathThatCannotBeWrittenIsNamed) {
  SessionLog log;
  EXPECT_FALSE(log.openRecording(::testing::TempDir(), "now"));
  EXPECT_EQ(log.error.rfind("cannot write --record file \"" + ::testing::TempDir() + "\": ", 0),
            0u)
      << log.error;
  SessionLog other;
  EXPECT_FALSE(other.openTrace("/nonexistent-folder/trace.jsonl"));
  EXPECT_EQ(other.error,
            "cannot write --trace file \"/nonexistent-folder/trace.jsonl\": No such file or "
            "directory");
}

TEST(SessionLog, AFullDiskIsReportedAtTheEnd) {
  SessionLog log;
  ASSERT_TRUE(log.openTrace("/dev/full"));
  GameHarness game;
  for (int i = 0; i < 3; ++i) {
    const Level* ran = game.shell->levels[game.shell->currentIndex];
    game.pass(KeyState());
    log.pass(*game.shell, game.shell->keys, ran, true, game.music.calls);
  }
  EXPECT_FALSE(log.finish());
  EXPECT_NE(log.error.find("cannot write --trace file \"/dev/full\""), std::string::npos)
      << log.error;
}

}  // namespace
