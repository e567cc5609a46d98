// The programs' error lines: one line, readable, and short, whatever the player typed.

#include <gtest/gtest.h>

#include <string>

#include "base/ErrorText.h"

namespace {

// Bytes outside printable ASCII become \x and two hex digits, while a quote or backslash gets a
// backslash before it.
TEST(ErrorText, QuotedShowsEveryByteOnOneLine) {
  struct Case {
    std::string word, shown;
  };
  constexpr std::size_t kShown = ErrorText::kShown;
  // The last case subtracts the 8 bytes of /end.txt from this unsigned half, so kShown must be at
  // least 16 or the count would wrap.
  constexpr std::size_t kHalf = kShown / 2;
  // The word with a NUL byte gives its length, 6, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"plain.txt", "\"plain.txt\""},
      {"", "\"\""},
      {"a\nb", "\"a\\x0ab\""},
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {"tab\there\r", "\"tab\\x09here\\x0d\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
      {std::string("nul\0in", 6), "\"nul\\x00in\""},
      // kShown bytes shown whole; one more loses its middle, keeping half each side.
      {std::string(kShown, 'a'), "\"" + std::string(kShown, 'a') + "\""},
      {std::string(kHalf, 'a') + "b" + std::string(kHalf, 'c'),
       "\"" + std::string(kHalf, 'a') + "..." + std::string(kHalf, 'c') + "\""},
      {std::string(100000, 'x') + "/end.txt",
       "\"" + std::string(kHalf, 'x') + "..." + std::string(kHalf - 8, 'x') + "/end.txt\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText::quoted(c.word), c.shown);
  }
}

TEST(ErrorText, LineEscapesWhatWasNotQuotedAndStaysShort) {
  // Text that went through quoted() comes out unchanged: its backslashes and quotes are not
  // escaped a second time.
  EXPECT_EQ(ErrorText::line("ostrevanne", "cannot write \"a\\x0ab\""),
            "ostrevanne: cannot write \"a\\x0ab\"\n");
  EXPECT_EQ(ErrorText::line("ostrevanne", "raw\npath\x1b"), "ostrevanne: raw\\x0apath\\x1b\n");
  // Letters beyond ASCII, in a message of the program's own, are left as they are.
  EXPECT_EQ(ErrorText::line("ostrevanne", "caf\xc3\xa9"), "ostrevanne: caf\xc3\xa9\n");
  const std::string line =
      ErrorText::line("ostrevanne", "cannot write " + std::string(100000, 'p') + ": too long");
  // The limit does not count the closing newline, hence the 1.
  EXPECT_EQ(line.size(), ErrorText::kLongestLine + 1);
  EXPECT_EQ(line.rfind("ostrevanne: cannot write ppp", 0), 0u);
  // Both ends survive the cut, so the reason after a long path can still be read; these 11
  // characters include the newline.
  EXPECT_EQ(line.substr(line.size() - 11), ": too long\n");
  // The first newline found is the last character, so there is no other.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
