// The programs' error lines: one line, readable, and short, whatever the player typed.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "base/ErrorText.h"
#include "window/SfmlMessages.h"

namespace {

TEST(ErrorText, QuotedShowsEveryByteOnOneLine) {
  struct Case {
    std::string word, shown;
  };
  constexpr std::size_t kShown = ErrorText::kShown;
  constexpr std::size_t kHalf = kShown / 2;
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

// SFML's own lines through the same rules: those that mean nothing to a player dropped,
// the rest as one of the game's lines.
TEST(SfmlMessages, DropsTheMeaninglessAndRulesTheRest) {
  struct Case {
    std::string line, said;
  };
  const Case cases[] = {
      {"Setting vertical sync not supported", ""},
      {"Warning: The created OpenGL context does not fully meet the settings that were "
       "requested",
       ""},
      {"Requested: version = 1.1 ; depth bits = 0 ; stencil bits = 0 ; AA level = 0", ""},
      {"Created: version = 4.5 ; depth bits = 24 ; stencil bits = 8 ; AA level = 0", ""},
      {"", ""},
      {"\r", ""},
      {"Failed to load image \"x.png\". Reason: Unable to open file",
       "ostrevanne: Failed to load image \"x.png\". Reason: Unable to open file\n"},
      {"Failed to activate the window's context\r",
       "ostrevanne: Failed to activate the window's context\n"},
      {"a \x1b[31mred\x1b[0m word", "ostrevanne: a \\x1b[31mred\\x1b[0m word\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SfmlMessages::said(c.line), c.said) << c.line;
  }
}

TEST(SfmlMessages, JudgesWholeLinesAsSfmlWritesThem) {
  SfmlMessages messages;
  std::ostringstream said;
  messages.out = &said;
  std::ostream err(&messages);
  err << "Setting vertical sync not supported" << std::endl;
  err << "Failed to open " << 3 << " things" << std::flush << ", twice\n";
  err << "an unfinished line";
  EXPECT_EQ(said.str(), "ostrevanne: Failed to open 3 things, twice\n");
}

}  // namespace
