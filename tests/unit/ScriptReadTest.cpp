#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "session/Script.h"

// A script read from text or a stream: the forms of its lines, good and bad, the bounds
// that stop an endless one, met exactly and passed by one, and the byte-order mark some
// editors put first.

namespace {

struct ReadCase {
  const char* name;
  // Made by the test that reads it: the large ones would otherwise be built at the start of
  // every test program the suite runs.
  std::string (*text)();
  bool read;
  std::size_t lines;  // parsed, when read
  const char* error;  // the error's text, when not read
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

// "#\n" COUNT times: comment lines, which a script may hold any number of within its bound.
std::string comments(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += "#\n";
  }
  return text;
}

// One line "1", padded with blanks to SIZE bytes.
std::string paddedTo(std::size_t size) {
  return "1" + std::string(size - 2, ' ') + "\n";
}

// The keys of a script line by their script names, in the order recordings write them.
std::string keyNames(const KeyState& keys) {
  std::string names;
  for (const GameKey& k : kGameKeys) {
    if (keys.isDown(k.key)) {
      names += names.empty() ? k.name : std::string(" ") + k.name;
    }
  }
  return names;
}

struct BadScript {
  const char* name;
  std::string script;
  int line;
  std::string message;  // after "script line N: "
};

void PrintTo(const BadScript& c, std::ostream* os) {
  *os << c.name;
}

class ScriptRefusalTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptRefusalTest, RefusesTheWholeScriptNamingTheLine) {
  const BadScript& c = GetParam();
  Script script;
  EXPECT_FALSE(script.parse(c.script));
  EXPECT_EQ(script.error, "script line " + std::to_string(c.line) + ": " + c.message);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    BadLines, ScriptRefusalTest,
    ::testing::Values(
        BadScript{"UnknownKey", "1 Q\n", 1, "unknown key \"Q\""},
        BadScript{"KeyInTheWrongCase", "2 right\n", 1, "unknown key \"right\""},
        BadScript{"TrailingComment", "# walk\n3 Right # to the wall\n", 2, "unknown key \"#\""},
        BadScript{"CountZero", "0\n", 1, "count \"0\" is not from 1 to 10000000"},
        BadScript{"CountNegative", "-5 Right\n", 1, "\"-5\" is not a count"},
        BadScript{"CountWithAPlusSign", "+5\n", 1, "\"+5\" is not a count"},
        BadScript{"CountJustPastTheLimit", "10000001\n", 1,
                  "count \"10000001\" is not from 1 to 10000000"},
        BadScript{"CountOfThirtyDigits", "123456789012345678901234567890\n", 1,
                  "count \"123456789012345678901234567890\" is not from 1 to 10000000"},
        // 2^64 + 1: would read as 1 if the count wrapped around.
        BadScript{"CountPastSixtyFourBits", "18446744073709551617\n", 1,
                  "count \"18446744073709551617\" is not from 1 to 10000000"},
        BadScript{"CountNotANumber", "three\n", 1, "\"three\" is not a count"},
        BadScript{"CountWithLetters", "3x Right\n", 1, "\"3x\" is not a count"},
        BadScript{"CountWithADecimalPoint", "1.5\n", 1, "\"1.5\" is not a count"},
        BadScript{"NulInTheCount", "1\0 Right\n"s, 1, "\"1\\x00\" is not a count"},
        BadScript{"NulInAKey", "1 Ri\0ght\n"s, 1, "unknown key \"Ri\\x00ght\""},
        BadScript{"HighBytesAsAKey", "5 \xff\xfe\n", 1, "unknown key \"\\xff\\xfe\""},
        BadScript{"HighBytesAsTheCount", "\xc3\xa9\n", 1, "\"\\xc3\\xa9\" is not a count"},
        BadScript{"ErrorAfterGoodLines", "2\n\n# wait, then walk\n3 Right\n1 Jump\n", 5,
                  "unknown key \"Jump\""},
        BadScript{"ErrorAfterCrLfLines", "1\r\n1\r\nx\r\n", 3, "\"x\" is not a count"}),
    [](const ::testing::TestParamInfo<BadScript>& test) { return test.param.name; });

struct GoodScript {
  const char* name;
  std::string script;
  std::uint64_t passes;
  const char* lastKeys;  // the keys of the last run, when there is one
};

void PrintTo(const GoodScript& c, std::ostream* os) {
  *os << c.name;
}

class ScriptFormTest : public ::testing::TestWithParam<GoodScript> {};

TEST_P(ScriptFormTest, CountsItsPassesAndKeys) {
  const GoodScript& c = GetParam();
  Script script;
  ASSERT_TRUE(script.parse(c.script)) << script.error;
  std::uint64_t passes = 0;
  for (const ScriptLine& line : script.lines) {
    passes += line.count;
  }
  EXPECT_EQ(passes, c.passes);
  if (!script.lines.empty()) {
    EXPECT_EQ(keyNames(script.lines.back().keys), c.lastKeys);
  }
}

INSTANTIATE_TEST_SUITE_P(
    GoodLines, ScriptFormTest,
    ::testing::Values(
        GoodScript{"LeadingZeros", "0003\n", 3, ""},
        GoodScript{"ManyLeadingZeros", "000000000000000000000002 Return\n", 2, "Return"},
        GoodScript{"CrLf", "2\r\n1 Return\r\n", 3, "Return"},
        GoodScript{"Tabs", "\t2\t\n1\tDown\t Return \n", 3, "Return Down"},
        GoodScript{"BlankAndCommentLines", "\n   \n# note\n \t# indented\n2\n\n", 2, ""},
        GoodScript{"CommentedOutKeys", "#1 Return\n1\n", 1, ""},
        GoodScript{"KeyListedTwice", "1 Return Return\n", 1, "Return"},
        GoodScript{"NoFinalNewline", "2\n1 Return", 3, "Return"}, GoodScript{"Empty", "", 0, ""},
        GoodScript{"OnlyComments", "# nothing to do\n\n", 0, ""}),
    [](const ::testing::TestParamInfo<GoodScript>& test) { return test.param.name; });

const std::string kMark = "\xef\xbb\xbf";

class ScriptReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScriptReadTest, ReadsWithinItsBounds) {
  const ReadCase& c = GetParam();
  std::string text = c.text();
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(file, nullptr);
  Script script;
  const bool read = script.read(file, "\"test\"");
  std::fclose(file);
  ASSERT_EQ(read, c.read) << script.error;
  if (read) {
    EXPECT_EQ(script.lines.size(), c.lines);
  } else {
    EXPECT_EQ(script.error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ScriptReadTest,
    ::testing::Values(
        ReadCase{"AMillionLines", [] { return comments(Script::kMaxLines); }, true, 0, ""},
        ReadCase{"AMillionAndOneLines", [] { return comments(Script::kMaxLines + 1); }, false, 0,
                 "script too long: more than 1000000 lines"},
        ReadCase{"AMillionLinesAndAnUnendedOne", [] { return comments(Script::kMaxLines) + "1"; },
                 false, 0, "script too long: more than 1000000 lines"},
        ReadCase{"SixtyFourMebibytes", [] { return paddedTo(Script::kMaxBytes); }, true, 1, ""},
        ReadCase{"SixtyFourMebibytesAndOneByte", [] { return paddedTo(Script::kMaxBytes + 1); },
                 false, 0, "script too long: more than 64 MiB"},
        ReadCase{"ByteOrderMark", [] { return kMark + "5\n1 Return\n"; }, true, 2, ""},
        ReadCase{"ByteOrderMarkAlone", [] { return kMark; }, true, 0, ""},
        ReadCase{"ByteOrderMarkBeforeAComment", [] { return kMark + "# recorded\n2\n"; }, true, 1,
                 ""},
        ReadCase{"ByteOrderMarkTwice", [] { return kMark + kMark + "5\n"; }, false, 0,
                 "script line 1: \"\\xef\\xbb\\xbf5\" is not a count"},
        ReadCase{"ByteOrderMarkOnALaterLine", [] { return "5\n" + kMark + "5\n"; }, false, 0,
                 "script line 2: \"\\xef\\xbb\\xbf5\" is not a count"}),
    [](const ::testing::TestParamInfo<ReadCase>& test) { return test.param.name; });

}  // namespace
