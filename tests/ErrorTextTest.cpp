// The programs' error lines: one line, readable, and short, whatever the player typed.

#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorText.h"

namespace {

std::string rep(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

TEST(ErrorText, QuotedShowsEveryByteOnOneLine) {
  struct Case {
    std::string word, shown;
  };
  const Case cases[] = {
      {"plain.txt", "\"plain.txt\""},
      {"", "\"\""},
      {"a\nb", "\"a\\x0ab\""},
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {"tab\there\r", "\"tab\\x09here\\x0d\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
      {std::string("nul\0in", 6), "\"nul\\x00in\""},
      // 64 shown whole; 65 loses its middle, keeping 32 each side.
      {std::string(64, 'a'), "\"" + std::string(64, 'a') + "\""},
      {std::string(32, 'a') + "b" + std::string(32, 'c'),
       "\"" + std::string(32, 'a') + "..." + std::string(32, 'c') + "\""},
      {std::string(100000, 'x') + "/end.txt",
       "\"" + std::string(32, 'x') + "..." + std::string(24, 'x') + "/end.txt\""},
      // Escapes count as the characters they take, and are never cut.
      {std::string(1000, '\0'), "\"" + rep("\\x00", 8) + "..." + rep("\\x00", 8) + "\""},
      {std::string(16, '\n'), "\"" + rep("\\x0a", 16) + "\""},
      {"ab" + std::string(40, '\x1b'), "\"ab" + rep("\\x1b", 7) + "..." + rep("\\x1b", 8) + "\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorText::quoted(c.word), c.shown);
  }
}

TEST(ErrorText, LineEscapesWhatWasNotQuotedAndStaysShort) {
  EXPECT_EQ(ErrorText::line("ostrevanne", "cannot write \"a\\x0ab\""),
            "ostrevanne: cannot write \"a\\x0ab\"\n");
  EXPECT_EQ(ErrorText::line("ostrevanne", "raw\npath\x1b"), "ostrevanne: raw\\x0apath\\x1b\n");
  // Letters beyond ASCII, in a message of the program's own, are left as they are.
  EXPECT_EQ(ErrorText::line("ostrevanne", "caf\xc3\xa9"), "ostrevanne: caf\xc3\xa9\n");
  const std::string line =
      ErrorText::line("ostrevanne", "cannot write " + std::string(100000, 'p') + ": too long");
  EXPECT_EQ(line.size(), ErrorText::kLongestLine + 1);
  EXPECT_EQ(line.rfind("ostrevanne: cannot write ppp", 0), 0u);
  EXPECT_EQ(line.substr(line.size() - 11), ": too long\n");
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
