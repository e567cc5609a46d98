#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "session/Script.h"

// A script read from a stream: the bounds that stop an endless one, met exactly and
// passed by one, and the byte-order mark some editors put first.

namespace {

// Which of the last two fields is compared depends on read; the other is left at 0 or empty.
struct ReadCase {
  const char* name;
  std::string text;
  bool read;
  std::size_t lines;  // parsed, when read
  const char* error;  // the error's text, when not read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. A failure then shows the case's name.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

// "#\n" COUNT times: comment lines, which a script may hold any number of within its bound.
std::string comments(std::size_t count) {
  // At two bytes a line, 1000000 lines come to 2000000 bytes, far below 64 MiB, so the line bound
  // alone decides these cases.
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += "#\n";
  }
  return text;
}

// One line "1", padded with blanks to SIZE bytes.
std::string paddedTo(std::size_t size) {
  // The digit and the newline take two of the bytes: a size of 5 gives "1", three blanks and the
  // newline. A size below 2 would wrap the unsigned subtraction around to a huge length.
  return "1" + std::string(size - 2, ' ') + "\n";
}

// Kept apart from the text that follows it: in a single literal, a "5" right after \xbf would be
// read as one more hex digit of the escape.
const std::string kMark = "\xef\xbb\xbf";

class ScriptReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScriptReadTest, ReadsWithinItsBounds) {
  const ReadCase& c = GetParam();
  // A copy, because fmemopen takes a writable buffer and the parameter is const. The stream does
  // not own this memory, so the string must outlive it.
  std::string text = c.text;
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(file, nullptr);
  Script script;
  const bool read = script.read(file, "\"test\"");
  std::fclose(file);
  // Checked only once the stream is closed, since a failed ASSERT returns from the test at once.
  ASSERT_EQ(read, c.read) << script.error;
  if (read) {
    EXPECT_EQ(script.lines.size(), c.lines);
  } else {
    EXPECT_EQ(script.error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ScriptReadTest,
    ::testing::Values(ReadCase{"AMillionLines", comments(Script::kMaxLines), true, 0, ""},
                      ReadCase{"AMillionAndOneLines", comments(Script::kMaxLines + 1), false, 0,
                               "script too long: more than 1000000 lines"},
                      ReadCase{"AMillionLinesAndAnUnendedOne", comments(Script::kMaxLines) + "1",
                               false, 0, "script too long: more than 1000000 lines"},
                      ReadCase{"SixtyFourMebibytes", paddedTo(Script::kMaxBytes), true, 1, ""},
                      ReadCase{"SixtyFourMebibytesAndOneByte", paddedTo(Script::kMaxBytes + 1),
                               false, 0, "script too long: more than 64 MiB"},
                      ReadCase{"ByteOrderMark", kMark + "5\n1 Return\n", true, 2, ""},
                      ReadCase{"ByteOrderMarkAlone", kMark, true, 0, ""},
                      ReadCase{"ByteOrderMarkBeforeAComment", kMark + "# recorded\n2\n", true, 1,
                               ""},
                      ReadCase{"ByteOrderMarkTwice", kMark + kMark + "5\n", false, 0,
                               "script line 1: \"\\xef\\xbb\\xbf5\" is not a count"},
                      ReadCase{"ByteOrderMarkOnALaterLine", "5\n" + kMark + "5\n", false, 0,
                               "script line 2: \"\\xef\\xbb\\xbf5\" is not a count"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

}  // namespace
