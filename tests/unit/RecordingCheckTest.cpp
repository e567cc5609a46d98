#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "ReplayRun.h"
#include "base/ExitStatus.h"
#include "session/Desync.h"
#include "session/RecordingCheck.h"
#include "session/Script.h"
#include "session/TraceDiff.h"

// A recording's marked lines: two records compared by value and named by their fields,
// the marked lines read and refused, and the checks rewritten into a script's layout.

namespace {

struct DiffCase {
  const char* name;
  const char* here;
  const char* recorded;
  const char* said;  // empty: equal
};

void PrintTo(const DiffCase& c, std::ostream* out) {
  *out << c.name;
}

class TraceDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(TraceDiffTest, NamesEveryFieldThatMoved) {
  EXPECT_EQ(TraceDiff::compare(GetParam().here, GetParam().recorded), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TraceDiffTest,
    testing::Values(
        DiffCase{"equal", R"({"tick":1,"player":{"x":1.5}})", R"({"tick":1,"player":{"x":1.5}})",
                 ""},
        DiffCase{"numbers by value", R"({"x":136.5,"b":[0,1]})",
                 R"({ "x" : 136.50, "b":[0.0, 1e0]})", ""},
        DiffCase{"fields in another order", R"({"a":1,"b":2})", R"({"b":2,"a":1})", ""},
        DiffCase{"a nested float", R"({"tick":9,"player":{"x":136.5,"y":2}})",
                 R"({"tick":9,"player":{"x":136.25,"y":2}})",
                 "player.x is 136.5 here, 136.25 in the recording"},
        DiffCase{
            "TwoFieldsInTheRecordsOrder", R"({"a":{"b":true,"c":"play"}})",
            R"({"a":{"b":false,"c":"stop"}})",
            R"(a.b is true here, false in the recording; a.c is "play" here, "stop" in the recording)"},
        DiffCase{"an array", R"({"s":{"rect":[0,0,16,16]}})", R"({"s":{"rect":[0,0,1024,240]}})",
                 "s.rect is [0,0,16,16] here, [0,0,1024,240] in the recording"},
        DiffCase{"an array of another length", R"({"music":[]})", R"({"music":["stop"]})",
                 R"(music is [] here, ["stop"] in the recording)"},
        DiffCase{"a shorter array", R"({"s":{"rect":[0,0,16,16]}})", R"({"s":{"rect":[0,0]}})",
                 "s.rect is [0,0,16,16] here, [0,0] in the recording"},
        DiffCase{"an object in an array that lacks a field", R"({"a":[{"x":1,"y":2}]})",
                 R"({"a":[{"x":1}]})", "a is [{...}] here, [{...}] in the recording"},
        DiffCase{"AnotherLevelsObject", R"({"tick":2,"player":{"x":1}})",
                 R"({"tick":2,"title":{"x":1}})",
                 "player is {...} here, missing in the recording; title is missing here, {...} "
                 "in the recording"},
        DiffCase{"ARecordThatIsNotJson", R"({"tick":2})", R"({"tick":2)",
                 R"(the record is {"tick":2} here, {"tick":2 in the recording)"},
        DiffCase{"ARecordWithMoreAfterIt", R"({"tick":2})", R"({"tick":2} x)",
                 R"(the record is {"tick":2} here, {"tick":2} x in the recording)"},
        DiffCase{"ObjectsInAnArrayByValue", R"({"a":[{"x":1,"y":[2]}]})",
                 R"({"a":[{"y":[2.0],"x":1}]})", ""},
        DiffCase{"AnObjectInAnArrayThatMoved", R"({"a":[{"x":1}],"b":1})",
                 R"({"b":1,"a":[{"x":2}]})", "a is [{...}] here, [{...}] in the recording"},
        DiffCase{"AnObjectWhereTheRecordingHasAnArray", R"({"p":{"x":1}})", R"({"p":[1, 2]})",
                 "p is {...} here, [1,2] in the recording"}));

Script parsed(const std::string& text) {
  Script script;
  EXPECT_TRUE(script.parse(text)) << script.error;
  return script;
}

TEST(RecordingCheckTest, ReadsTheHeaderAndTheChecksByPass) {
  const Script script = parsed(
      "# made by hand\n#@ version 0.2.0\n#@ data fnv1a64 00ff\n60 Right\n"
      "#@ check {\"tick\":60,\"level\":1}\r\n2\n#@ check {\"tick\":62,\"level\":1}\n");
  RecordingCheck checks;
  ASSERT_TRUE(checks.read(script)) << checks.error;
  EXPECT_TRUE(checks.hasHeader);
  EXPECT_EQ(checks.version, "0.2.0");
  EXPECT_EQ(checks.digest, "fnv1a64 00ff");
  EXPECT_EQ(checks.records,
            (std::map<std::uint64_t, std::string>{{60, R"({"tick":60,"level":1})"},
                                                  {62, R"({"tick":62,"level":1})"}}));
}

TEST(RecordingCheckTest, RefusesWhatItCannotCheck) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"#@ version 1\n1\n#@ check {\"tock\":1}\n",
       "script line 3: a check that is not a trace record with its pass"},
      {"#@ version 1\n1\n#@ check {\"tick\":-1}\n",
       "script line 3: a check that is not a trace record with its pass"},
      // Past the largest pass: 2^64 + 1 would wrap to pass 1.
      {"#@ version 1\n1\n#@ check {\"tick\":18446744073709551617}\n",
       "script line 3: a check that is not a trace record with its pass"},
      {"#@ version 1\n1\n#@ check {\"tick\":1}\n#@ check {\"tick\":1}\n",
       "script line 4: a second check of pass 1"},
      {"#@ versions 1\n", "script line 1: a #@ line of no known kind"},
      {"1\n#@ check {\"tick\":1}\n", "checks without the header (#@ version ...)"},
  };
  for (const auto& c : cases) {
    RecordingCheck checks;
    EXPECT_FALSE(checks.read(parsed(c.text))) << c.text;
    EXPECT_EQ(checks.error, c.error) << c.text;
  }
}

TEST(RecordingCheckTest, TheHeaderNoteSaysWhatDiffers) {
  RecordingCheck checks;
  ASSERT_TRUE(checks.read(parsed("#@ version 0.2.0\n#@ data fnv1a64 00ff\n1\n")));
  const Desync desync(checks);
  const struct {
    const char* version;
    const char* digest;
    const char* note;
  } cases[] = {
      {"0.2.0", "fnv1a64 00ff", ""},
      {"0.3.0", "fnv1a64 00ff",
       "the recording was made by version 0.2.0 (this is 0.3.0); verifying it all the same"},
      {"0.2.0", "fnv1a64 0a",
       "the recording was made with other data files (fnv1a64 00ff there, fnv1a64 0a here); "
       "verifying it all the same"},
      {"0.3.0", "fnv1a64 0a",
       "the recording was made by version 0.2.0 (this is 0.3.0) and with other data files "
       "(fnv1a64 00ff there, fnv1a64 0a here); verifying it all the same"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desync.headerNote(c.version, c.digest), c.note) << c.version << " " << c.digest;
  }
}

TEST(RecordingCheckTest, AScriptWithoutTheHeaderIsNotVerified) {
  RecordingCheck checks;
  ASSERT_TRUE(checks.read(parsed("# a comment\n#not marked\n5 Right\n")));
  Desync desync(checks);
  EXPECT_EQ(desync.headerNote("0.2.0", "fnv1a64 00"), "");
  EXPECT_FALSE(desync.wants(60));
  EXPECT_FALSE(desync.end(5));
}

// A session ended by the close button or a signal has no check of its last pass, which a
// replay runs open; only the last pass may go unchecked, a 60th one too.
TEST(RecordingCheckTest, OnlyTheLastPassMayGoUnchecked) {
  const std::string record = "{\"tick\":60,\"level\":1}";
  for (const int passes : {61, 120}) {
    SCOPED_TRACE(passes);
    RecordingCheck checks;
    ASSERT_TRUE(checks.read(parsed("#@ version 1\n60\n#@ check " + record + "\n" +
                                   std::to_string(passes - 60) + "\n")));
    Desync desync(checks);
    EXPECT_FALSE(desync.pass(60, record + "\n")) << desync.line;
    EXPECT_FALSE(desync.pass(passes, "{\"tick\":" + std::to_string(passes) + "}\n")) << desync.line;
  }
  RecordingCheck checks;
  ASSERT_TRUE(checks.read(parsed("#@ version 1\n121\n")));
  Desync desync(checks);
  EXPECT_TRUE(desync.pass(120, "{\"tick\":120}\n"));
  EXPECT_EQ(desync.line, "desync at pass 120: the recording holds no check of this pass");
}

TEST(RecordingCheckTest, RewritesTheChecksAfterTheirRunsAndKeepsEveryOtherLine) {
  const std::string text =
      "# comment\n#@ version 0.1.0\n#@ data fnv1a64 00\n# kept\n50\n#@ check {\"tick\":1}\n"
      "100 Right\n  \n10 A\n";
  const Script script = parsed(text);
  const std::map<std::uint64_t, std::string> records = {{60, "{\"tick\":60}"},
                                                        {120, "{\"tick\":120}"},
                                                        {150, "{\"tick\":150}"},
                                                        {160, "{\"tick\":160}"}};
  EXPECT_EQ(RecordingCheck::rewrite(text, script, "0.2.0", "fnv1a64 ff", records),
            "# comment\n#@ version 0.2.0\n#@ data fnv1a64 ff\n# kept\n50\n100 Right\n"
            "#@ check {\"tick\":60}\n#@ check {\"tick\":120}\n#@ check {\"tick\":150}\n  \n10 A\n"
            "#@ check {\"tick\":160}\n");
  // Without a header, it goes before the first run.
  const std::string bare = "# comment\n5\n";
  EXPECT_EQ(RecordingCheck::rewrite(bare, parsed(bare), "0.2.0", "d", {{5, "{\"tick\":5}"}}),
            "# comment\n#@ version 0.2.0\n#@ data d\n5\n#@ check {\"tick\":5}\n");
}

// The recording the checks were made from is the one rewritten: a game that went on
// writing it since the replay read it (a run line longer, one more) would lose what it added.
TEST(RecordingCheckTest, AFileChangedSinceItWasReplayedIsLeftAsItWas) {
  ScratchDir scratch;
  const std::string path = (scratch.path / "rec.txt").string();
  const Script replayed = parsed("#@ version 1\n60\n");
  for (const char* now : {"#@ version 1\n61\n", "#@ version 1\n60\n5 Right\n"}) {
    writeFile(path, now);
    bool changed = true;
    std::string error;
    EXPECT_EQ(RecordingCheck::rewriteFile(path, replayed, "1", "d", {{60, "{\"tick\":60}"}},
                                          changed, error),
              ExitStatus::kBadInput)
        << now;
    EXPECT_FALSE(changed);
    EXPECT_EQ(error, "refused: it changed since it was replayed; it is left as it was");
    EXPECT_EQ(readFile(path), now);
  }
}

// A field of /proc/self/status, in KiB: VmRSS, resident now, or VmHWM, the peak since
// the last resetPeak().
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long value = -1;
  while (status >> name) {
    if (name == field + ":") {
      status >> value;
      break;
    }
  }
  return value;
}

void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A check line of 60 MB, an array of 30 million items, costs about its size: it is refused
// for its length, and neither kept nor parsed (it once took 3.1 GB).
TEST(RecordingCheckTest, ACheckLongerThanAnyRecordCostsAboutItsSize) {
  constexpr int kItems = 30000000;
  std::string text;
  // Made at its size, so that the peak before is the text's and no more.
  text.reserve(2 * kItems + 64);
  text = "#@ version 1\n3\n#@ check {\"tick\":3,\"x\":[";
  for (int i = 0; i < kItems; ++i) {
    text += "0,";
  }
  text += "0]}\n";
  resetPeak();
  const long before = statusKiB("VmRSS");
  Script script;
  ASSERT_TRUE(script.parse(text)) << script.error;
  RecordingCheck checks;
  EXPECT_FALSE(checks.read(script));
  EXPECT_EQ(checks.error,
            "script line 3: a #@ line longer than any this game writes (16384 bytes)");
  const long peak = statusKiB("VmHWM");
  ASSERT_GT(before, 0);
  EXPECT_LT(peak - before, 20 * 1024) << "KiB at most beside the script's text: " << peak - before;
}

// A recorded record is compared as it is read, field by field, into no tree of its own: an
// array of three million items costs no more than the line (as a tree it took 300 MB), and
// its value is shown by its start.
TEST(RecordingCheckTest, ARecordIsComparedAsItIsRead) {
  constexpr int kItems = 3000000;
  std::string recorded;
  recorded.reserve(2 * kItems + 64);
  recorded = "{\"tick\":3,\"x\":[";
  for (int i = 0; i < kItems; ++i) {
    recorded += "0,";
  }
  recorded += "0]}";
  resetPeak();
  const long before = statusKiB("VmRSS");
  const std::string said = TraceDiff::compare("{\"tick\":3,\"x\":[0]}", recorded);
  const long peak = statusKiB("VmHWM");
  EXPECT_EQ(said.rfind("x is [0] here, [0,0,0,", 0), 0u) << said.substr(0, 100);
  EXPECT_LT(said.size(), 4096u);
  EXPECT_LT(peak - before, 20 * 1024) << "KiB beside the record's text: " << peak - before;
}

}  // namespace
