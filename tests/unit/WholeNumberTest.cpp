// The one way both programs read a number: digits alone, any number of them, bounded; and
// the one way the player's files read a switch.

#include <gtest/gtest.h>

#include <string>

#include "base/Switch.h"
#include "base/WholeNumber.h"

namespace {

TEST(WholeNumber, DigitsAloneAreANumberAndNothingOverflows) {
  struct Case {
    std::string text;
    bool isNumber;
    std::uint64_t value;  // with 1000 as the most
  };
  const Case cases[] = {
      {"0", true, 0},
      {"7", true, 7},
      {"1000", true, 1000},
      {"007", true, 7},  // leading zeros are the same number
      {"1001", true, 1001},
      {"99999999999999999999999999999999999999", true, 1001},  // saturates, never wraps
      {"18446744073709551617", true, 1001},                    // 2^64 + 1
      {"", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"\xd9\xa3", false, 0},  // a digit of another script
  };
  for (const Case& c : cases) {
    const WholeNumber::Reading r = WholeNumber::read(c.text, 1000);
    EXPECT_EQ(r.isNumber, c.isNumber) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
  }
  // At the largest bound taken, too.
  EXPECT_EQ(WholeNumber::read("99999999999999999999", WholeNumber::kMost).value,
            WholeNumber::kMost + 1);
  EXPECT_EQ(WholeNumber::read("1000000000000000000", WholeNumber::kMost).value, WholeNumber::kMost);
}

TEST(WholeNumber, InRangeSetsTheValueOnlyWhenItIsIn) {
  unsigned value = 42;
  EXPECT_FALSE(WholeNumber::readInRange("0", 1, 8, value));
  EXPECT_FALSE(WholeNumber::readInRange("9", 1, 8, value));
  EXPECT_FALSE(WholeNumber::readInRange("x", 1, 8, value));
  EXPECT_EQ(value, 42u);
  EXPECT_TRUE(WholeNumber::readInRange("1", 1, 8, value));
  EXPECT_EQ(value, 1u);
  EXPECT_TRUE(WholeNumber::readInRange("08", 1, 8, value));
  EXPECT_EQ(value, 8u);
}

TEST(Switch, TheWordsForOnAndOffInAnyCase) {
  struct Case {
    const char* text;
    bool isSwitch;
    bool value;  // from false when not a switch
  };
  const Case cases[] = {
      {"true", true, true},  {"Yes", true, true},     {"ON", true, true},
      {"1", true, true},     {"false", true, false},  {"NO", true, false},
      {"off", true, false},  {"0", true, false},      {"", false, false},
      {"tru", false, false}, {"true ", false, false}, {"yes!", false, false},
      {"01", false, false},  {"2", false, false},
  };
  for (const Case& c : cases) {
    bool value = false;
    EXPECT_EQ(Switch::read(c.text, value), c.isSwitch) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
