#include <gtest/gtest.h>

#include <string>

#include "session/Script.h"

// A script line as written (the recording's) reads back as the same line: every set of
// keys, at the smallest and the largest count.

namespace {

TEST(ScriptWrite, EveryLineWrittenReadsBackTheSame) {
  constexpr std::size_t kKeys = sizeof kGameKeys / sizeof kGameKeys[0];
  for (std::uint32_t count : {1u, 37u, Script::kMaxCount}) {
    for (unsigned set = 0; set < (1u << kKeys); ++set) {
      ScriptLine line{count, {}};
      for (std::size_t k = 0; k < kKeys; ++k) {
        if (set & (1u << k)) {
          line.keys.set(kGameKeys[k].key);
        }
      }
      const std::string text = Script::lineText(line);
      Script script;
      ASSERT_TRUE(script.parse(text)) << script.error;
      ASSERT_EQ(script.lines.size(), 1u) << text;
      EXPECT_EQ(script.lines[0].count, count) << text;
      EXPECT_TRUE(script.lines[0].keys == line.keys) << text;
    }
  }
  EXPECT_EQ(Script::lineText({5, {}}), "5\n");
}

}  // namespace
